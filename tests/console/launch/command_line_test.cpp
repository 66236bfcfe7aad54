// The command-line grammar on argv arrays: the forms of an option and its
// value, options among the operands, "--", help and version, and the one
// line each mistake gives, for a program's own table and the host options.
#include "console/launch/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/launch/host_options.h"

namespace {

struct record {
  int number = 0;
  std::string out;
  bool final_only = false;
};

// A whole number of digits only.
bool take_number(record& r, const char* v) {
  if (!*v) return false;
  r.number = 0;
  for (; *v; ++v) {
    if (*v < '0' || *v > '9') return false;
    r.number = r.number * 10 + (*v - '0');
  }
  return true;
}

constexpr command_option<record> table[] = {
    {"number", 'n', "N", take_number},
    {nullptr, 'o', "OUT",
     [](record& r, const char* v) {
       r.out = v;
       return true;
     }},
    {"final", 0, nullptr,
     [](record& r, const char*) {
       r.final_only = true;
       return true;
     }},
};

constexpr command_usage files_program = {
    "prog", "usage: prog [-n N | --number N] [-o OUT] [--final] FILE...\n",
    operands::files, "Does things.\n", "prog 1.0"};
constexpr command_usage folder_program = {"prog", "usage: prog [DIR]\n",
                                          operands::folder};
constexpr command_usage command_program = {
    "prog", "usage: prog COMMAND\n", operands::command, nullptr, "prog 1.0"};

struct read_result {
  int status;
  std::string out, err;  // all of stdout, all of stderr
  record r;
  host_choice host;
  std::vector<std::string> words;
};

read_result read(const command_usage& program, std::vector<std::string> args) {
  args.insert(args.begin(), "prog");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  read_result result;
  std::vector<const char*> words;
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  result.status = read_command_line(
      program, {options_into(table, result.r), host_options_into(result.host)},
      static_cast<int>(args.size()), argv.data(), words);
  result.out = testing::internal::GetCapturedStdout();
  result.err = testing::internal::GetCapturedStderr();
  result.words.assign(words.begin(), words.end());
  return result;
}

std::string first_line(const std::string& s) {
  return s.substr(0, s.find('\n'));
}

struct grammar_case {
  std::vector<std::string> args;
  int status;
  std::string line;  // the first line of stderr after a mistake, else stdout
};

TEST(CommandLine, EachCommandLineEndsAsItShould) {
  const std::string usage =
      "usage: prog [-n N | --number N] [-o OUT] [--final] FILE...";
  const std::vector<grammar_case> cases = {
      {{"-h"}, 0, usage},
      {{"--help"}, 0, usage},
      {{"F", "-h", "--bogus"}, 0, usage},  // help before what is wrong after it
      {{"--he"}, 0, usage},                // an abbreviation
      {{"--version"}, 0, "prog 1.0"},
      {{"F"}, options_read, ""},
      {{"--bogus", "F"}, 2, "prog: unknown option --bogus"},
      {{"F", "--bogus=3"}, 2, "prog: unknown option --bogus"},
      {{"-x", "F"}, 2, "prog: unknown option -x"},
      {{"-fx", "F"}, 2, "prog: unknown option -f"},
      {{"-?"}, 2, "prog: unknown option -?"},
      {{"F", "--number"}, 2, "prog: --number needs a value"},
      {{"F", "-n"}, 2, "prog: -n needs a value"},
      {{"F", "--scale"}, 2, "prog: --scale needs a value"},
      {{"-n", "many", "F"}, 2, "prog: bad value for -n: many"},
      {{"--number=", "F"}, 2, "prog: bad value for --number: "},
      {{"--scale", "0", "F"}, 2, "prog: bad value for --scale: 0"},
      {{"--scale=17", "F"}, 2, "prog: bad value for --scale: 17"},
      {{"--scale", "2x", "F"}, 2, "prog: bad value for --scale: 2x"},
      // What was typed never reaches the terminal raw.
      {{"-n", "\x1b]0;title\x07", "F"},
       2,
       "prog: bad value for -n: \\x1B]0;title\\x07"},
      {{"--\x1b[2J\xff", "F"}, 2, "prog: unknown option --\\x1B[2J\\xFF"},
      {{"--final=yes", "F"}, 2, "prog: --final takes no value"},
      {{"--help=me"}, 2, "prog: --help takes no value"},
      {{}, 2, "prog: no FILE given"},
      {{"-n", "3"}, 2, "prog: no FILE given"},
      {{"--"}, 2, "prog: no FILE given"},
  };
  for (const grammar_case& c : cases) {
    std::string line;
    for (const std::string& a : c.args) line += a + " ";
    SCOPED_TRACE(line);
    const read_result r = read(files_program, c.args);
    EXPECT_EQ(r.status, c.status);
    if (c.status == 2) {
      EXPECT_EQ(first_line(r.err), c.line);
      EXPECT_EQ(r.err.substr(r.err.find('\n') + 1),
                std::string(files_program.usage));
      EXPECT_EQ(r.out, "");
    } else {
      EXPECT_EQ(first_line(r.out), c.line);
      EXPECT_EQ(r.err, "");
    }
  }
}

TEST(CommandLine, EveryFormOfAValueMeansTheSame) {
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"--number=2400", "F"},
                                             {"--number", "2400", "F"},
                                             {"-n2400", "F"},
                                             {"-n", "2400", "F"},
                                             {"F", "-n", "2400"},
                                             {"--num=2400", "F"}}) {
    SCOPED_TRACE(args[0]);
    const read_result r = read(files_program, args);
    EXPECT_EQ(r.status, options_read) << r.err;
    EXPECT_EQ(r.r.number, 2400);
    EXPECT_EQ(r.words, std::vector<std::string>{"F"});
  }
  // A value is the next word whatever it looks like.
  read_result r = read(files_program, {"-o", "-n", "F"});
  EXPECT_EQ(r.r.out, "-n");
  EXPECT_EQ(r.r.number, 0);
  r = read(files_program, {"-o", "--", "F"});
  EXPECT_EQ(r.r.out, "--");
  EXPECT_EQ(r.words, std::vector<std::string>{"F"});
}

TEST(CommandLine, OptionsAndOperandsComeInAnyOrderUntilTheEndOfOptions) {
  read_result r =
      read(files_program, {"A", "--final", "B", "-oOUT", "-", "--window", "C"});
  EXPECT_EQ(r.status, options_read) << r.err;
  EXPECT_EQ(r.words, (std::vector<std::string>{"A", "B", "-", "C"}));
  EXPECT_TRUE(r.r.final_only);
  EXPECT_EQ(r.r.out, "OUT");
  EXPECT_EQ(r.host.host, host_choice::where::window);
  // After "--" every word is an operand, in order.
  r = read(files_program, {"A", "--", "-n", "3", "--final", "-h"});
  EXPECT_EQ(r.status, options_read) << r.err;
  EXPECT_EQ(r.words,
            (std::vector<std::string>{"A", "-n", "3", "--final", "-h"}));
  EXPECT_EQ(r.r.number, 0);
  EXPECT_FALSE(r.r.final_only);
}

TEST(CommandLine, HostOptions) {
  using where = host_choice::where;
  struct host_case {
    std::vector<std::string> args;
    where host;
    int scale;
  };
  for (const host_case& c : std::vector<host_case>{
           {{"F"}, where::automatic, 0},
           {{"--window", "F"}, where::window, 0},
           {{"--terminal", "F"}, where::terminal, 0},
           {{"--window", "--terminal", "F"}, where::terminal, 0},
           {{"--scale", "3", "F"}, where::automatic, 3},
           {{"--scale=2", "F"}, where::automatic, 2},
           {{"F", "--scale", "16"}, where::automatic, 16},
       }) {
    SCOPED_TRACE(c.args[0]);
    const read_result r = read(files_program, c.args);
    EXPECT_EQ(r.status, options_read) << r.err;
    EXPECT_EQ(r.host.host, c.host);
    EXPECT_EQ(r.host.scale, c.scale);
  }
}

TEST(CommandLine, HelpIsTheUsageTheProgramsWordsAndEachPartsLines) {
  const read_result r = read(files_program, {"--help"});
  EXPECT_EQ(r.out, std::string(files_program.usage) + files_program.help +
                       host_options_help);
}

TEST(CommandLine, WhatTheOperandsMayBe) {
  read_result r = read(folder_program, {});
  EXPECT_EQ(r.status, options_read);
  EXPECT_TRUE(r.words.empty());
  r = read(folder_program, {"pack"});
  EXPECT_EQ(r.status, options_read);
  EXPECT_EQ(r.words, std::vector<std::string>{"pack"});
  r = read(folder_program, {"a", "b"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "prog: one DIR only\nusage: prog [DIR]\n");
  // No --version where the program has none.
  r = read(folder_program, {"--version"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(first_line(r.err), "prog: unknown option --version");

  // Options before the command only; what follows is the command's.
  r = read(command_program, {"--window", "png", "-x", "--bogus"});
  EXPECT_EQ(r.status, options_read);
  EXPECT_EQ(r.words, (std::vector<std::string>{"png", "-x", "--bogus"}));
  EXPECT_EQ(r.host.host, host_choice::where::window);
  r = read(command_program, {"--", "-png"});
  EXPECT_EQ(r.words, std::vector<std::string>{"-png"});
  r = read(command_program, {"-x", "png"});
  EXPECT_EQ(first_line(r.err), "prog: unknown option -x");
  r = read(command_program, {});
  EXPECT_EQ(r.err, "prog: no command given\nusage: prog COMMAND\n");
}

// getopt keeps its place between calls; each reading starts afresh, even
// after one that stopped in the middle of a word of letters.
TEST(CommandLine, EachReadingStartsAfresh) {
  EXPECT_EQ(read(files_program, {"-xn5", "F"}).status, 2);
  const read_result r = read(files_program, {"-n7", "G"});
  EXPECT_EQ(r.status, options_read) << r.err;
  EXPECT_EQ(r.r.number, 7);
  EXPECT_EQ(r.words, std::vector<std::string>{"G"});
  EXPECT_EQ(read(files_program, {"F", "--final", "-ffx"}).status, 2);
  EXPECT_EQ(read(files_program, {"-n", "1", "H"}).words,
            std::vector<std::string>{"H"});
}

TEST(CommandLine, AMistakeOfTheCallerIsSaidTheSameWay) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(usage_mistake(folder_program, "-o - takes one FILE"), 2);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "prog: -o - takes one FILE\nusage: prog [DIR]\n");
}

}  // namespace
