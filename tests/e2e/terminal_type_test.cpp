// A terminal that cannot place the cursor cannot show a screen: refused as
// a missing terminal is, with one line and status 1, and nothing sent to
// it. A type no description names is still taken to be able.
#include <filesystem>
#include <string>

#include "program_e2e.h"

namespace {

class TerminalTypes : public ProgramE2E {
 protected:
  // Refused: the line, status 1, and not one escape sequence sent to the
  // terminal from the line before the program to its status.
  void expect_refused(const std::string& program, const std::string& term) {
    expect_restored(1, program +
                           ": needs a terminal that can place the cursor "
                           "(TERM=" +
                           term + " cannot)");
    const std::string out = read_file(dir + "/output");
    const auto from = out.find("before-marker");
    const auto to = out.find("status=1");
    ASSERT_NE(from, std::string::npos);
    ASSERT_NE(to, std::string::npos);
    EXPECT_EQ(out.substr(from, to - from).find('\x1b'), std::string::npos)
        << out.substr(from, to - from);
  }
};

TEST_F(TerminalTypes, DumbIsRefused) {
  for (const auto& [program, name] : {std::pair{qorview_path, "qorview"},
                                      std::pair{formgen_path, "formgen"}}) {
    run_options o;
    o.prefix = "env TERM=dumb ";
    start(program, o);
    expect_refused(name, "dumb");
  }
}

TEST_F(TerminalTypes, ADescriptionWithoutCursorAddressingIsRefused) {
  const std::string terminfo = dir + "/terminfo";
  write_file("qor.src",
             "qor-nocup|terminal without cursor addressing,\n"
             "\tam, cols#80, lines#24, bel=^G, cr=\\r,\n");
  std::string err;
  ASSERT_EQ(
      run_command({"tic", "-o", terminfo, path("qor.src")}, nullptr, &err), 0)
      << err;
  run_options o;
  o.prefix = "env TERMINFO=" + shell_quote(terminfo) + " TERM=qor-nocup ";
  start(qorview_path, o);
  expect_refused("qorview", "qor-nocup");
}

TEST_F(TerminalTypes, AnUnknownTypeStillRuns) {
  run_options o;
  o.prefix = "env TERM=qor-no-such-terminal ";
  start(qorview_path, o);
  ASSERT_TRUE(wait_text_at(79, 11, "\u2500")) << term().screen_text();
  keys({"Space"});
  ASSERT_TRUE(wait_text_at(36, 24, "Press F1"));
  escape();
  ASSERT_TRUE(wait_text("Are you sure? (yes/no)"));
  keys({"y"});
  expect_restored(0);
}

}  // namespace
