// Build-time rasteriser of the viewer's icon: the SVG the desktop shows is
// the picture the window sets as its own icon, pixel for pixel.
//
// The icon is drawn on a grid of whole pixels with crisp edges, so only
// what it uses is read: the svg element's width and height, and rect
// elements (x, y, width, height, an optional corner radius rx, a fill of
// #RRGGBB), painted in order. Anything else is refused, so that a change
// to the icon this tool does not draw fails the build instead of drawing
// wrong.
//
// Usage: mkicon ICON.svg OUT.cpp
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "mkicon: %s\n", what.c_str());
  std::exit(1);
}

// The value of attribute name in the element's text; "" when it has none.
std::string attribute(const std::string& element, const std::string& name) {
  const std::regex pattern("\\s" + name + "=\"([^\"]*)\"");
  std::smatch m;
  return std::regex_search(element, m, pattern) ? m[1].str() : "";
}

int number(const std::string& element, const std::string& name,
           bool needed = true) {
  const std::string v = attribute(element, name);
  if (v.empty()) {
    if (needed) fail("a " + name + " is missing in " + element);
    return 0;
  }
  char* end = nullptr;
  const long n = std::strtol(v.c_str(), &end, 10);
  if (*end || n < 0 || n > 4096) fail("not a whole number: " + v);
  return static_cast<int>(n);
}

uint32_t colour(const std::string& element) {
  const std::string fill = attribute(element, "fill");
  if (!std::regex_match(fill, std::regex("#[0-9A-Fa-f]{6}")))
    fail("not a fill of #RRGGBB in " + element);
  return 0xFF000000u |
         static_cast<uint32_t>(std::strtoul(fill.c_str() + 1, nullptr, 16));
}

// Whether the pixel (px, py) lies inside the rectangle with corners
// rounded by r: its centre is inside.
bool inside(int px, int py, int x, int y, int w, int h, int r) {
  const double cx = px + 0.5, cy = py + 0.5;
  if (cx < x || cy < y || cx > x + w || cy > y + h) return false;
  const double nx = std::fmax(x + r - cx, std::fmax(cx - (x + w - r), 0.0));
  const double ny = std::fmax(y + r - cy, std::fmax(cy - (y + h - r), 0.0));
  return nx * nx + ny * ny <= static_cast<double>(r) * r;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) fail("usage: mkicon ICON.svg OUT.cpp");
  std::ifstream in(argv[1]);
  if (!in) fail(std::string("cannot read ") + argv[1]);
  std::stringstream text;
  text << in.rdbuf();
  const std::string svg = text.str();

  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  const std::regex element_pattern("<(/?[A-Za-z?!][^>]*)>");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), element_pattern);
       it != std::sregex_iterator(); ++it) {
    const std::string element = " " + (*it)[1].str();
    std::smatch m;
    std::regex_search(element, m, std::regex("^ (/?[A-Za-z?!-]+)"));
    const std::string tag = m[1].str();
    if (tag == "?xml" || tag == "!--" || tag == "/svg") continue;
    if (tag == "svg") {
      width = number(element, "width");
      height = number(element, "height");
      pixels.assign(static_cast<std::size_t>(width) * height, 0);
      continue;
    }
    if (tag != "rect") fail("an element this tool does not draw: " + tag);
    if (pixels.empty()) fail("a rect before the svg element");
    const int x = number(element, "x"), y = number(element, "y"),
              w = number(element, "width"), h = number(element, "height"),
              r = number(element, "rx", false);
    const uint32_t c = colour(element);
    for (int py = 0; py < height; ++py)
      for (int px = 0; px < width; ++px)
        if (inside(px, py, x, y, w, h, r))
          pixels[static_cast<std::size_t>(py) * width + px] = c;
  }
  if (pixels.empty()) fail("no svg element");

  std::ofstream out(argv[2]);
  out << "// Made by mkicon from the viewer's icon. Do not edit.\n"
         "#include \"console/window/private/window_icon.h\"\n\n"
         "static_assert(window_icon_width == "
      << width << " && window_icon_height == " << height
      << ");\n\nconst uint32_t window_icon_pixels[] = {\n";
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%08X,", pixels[i]);
    out << (i % 6 == 0 ? "    " : " ") << hex
        << (i % 6 == 5 || i + 1 == pixels.size() ? "\n" : "");
  }
  out << "};\n";
  if (!out) fail(std::string("cannot write ") + argv[2]);
  return 0;
}
