// What the Ardour check needs to see of the plug-in's editor on the X display ($DISPLAY):
//   ardour_window_tool find TITLE WIDTHxHEIGHT SECONDS
//       waits up to SECONDS for a top-level window titled TITLE that holds a viewable window of
//       WIDTH x HEIGHT pixels made by another X client (the plug-in's own connection), and prints
//       its ID
//   ardour_window_tool match WINDOW PICTURE.png SECONDS
//       waits up to SECONDS for the window to show exactly the PNG's pixels
//   ardour_window_tool wheel WINDOW X Y SECONDS
//       sends the window one notch up of the mouse wheel at X, Y and waits up to SECONDS for its
//       picture to change
// Each prints one line saying what it saw and exits 0 when it saw what it waited for, 1 when
// not; a wrong call or no display exits 2.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cairo.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kPoll = std::chrono::milliseconds(100);

struct Size {
  int width = 0;
  int height = 0;
};

std::string SizeText(const Size& size) { return std::to_string(size.width) + "x" + std::to_string(size.height); }

std::string WindowText(Window window) {
  char text[32];
  std::snprintf(text, sizeof text, "0x%lx", window);
  return text;
}

// A window that goes away between two requests is an answer here, not a reason to exit.
int IgnoreError(Display*, XErrorEvent*) { return 0; }

// The server gives every client the same resource ID mask; the bits outside it name the client
// that made a window. Xlib keeps the mask to itself, XCB tells it.
XID ResourceMask() {
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  const XID mask = xcb_connection_has_error(connection) ? 0 : xcb_get_setup(connection)->resource_id_mask;
  xcb_disconnect(connection);
  return mask;
}

class Desktop {
public:
  // Get() is null when the display cannot be opened through either library.
  Desktop() : mDisplay(XOpenDisplay(nullptr)), mResourceMask(ResourceMask()) {
    if (mDisplay && mResourceMask == 0) {
      XCloseDisplay(mDisplay);
      mDisplay = nullptr;
    }
    if (mDisplay)
      XSetErrorHandler(IgnoreError);
  }
  ~Desktop() {
    if (mDisplay)
      XCloseDisplay(mDisplay);
  }
  Desktop(const Desktop&) = delete;
  Desktop& operator=(const Desktop&) = delete;

  Display* Get() const { return mDisplay; }

  XID Client(Window window) const { return window & ~mResourceMask; }

  std::vector<Window> Children(Window window) const {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    std::vector<Window> result;
    if (XQueryTree(mDisplay, window, &root, &parent, &children, &count) && children)
      result.assign(children, children + count);
    if (children)
      XFree(children);
    return result;
  }

  std::string Title(Window window) const {
    char* name = nullptr;
    std::string title;
    if (XFetchName(mDisplay, window, &name) && name)
      title = name;
    if (name)
      XFree(name);
    return title;
  }

  // A window's size, or 0 x 0 when it is gone or not viewable.
  Size ViewableSize(Window window) const {
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(mDisplay, window, &attributes) || attributes.map_state != IsViewable)
      return {};
    return {attributes.width, attributes.height};
  }

  // The window's pixels as 0xRRGGBB (the check's display has 24-bit true colour), empty when it
  // cannot be read.
  std::vector<uint32_t> Picture(Window window, Size& size) const {
    size = ViewableSize(window);
    std::vector<uint32_t> pixels;
    if (size.width == 0)
      return pixels;
    XImage* image = XGetImage(mDisplay, window, 0, 0, static_cast<unsigned>(size.width),
                              static_cast<unsigned>(size.height), AllPlanes, ZPixmap);
    if (!image)
      return pixels;
    pixels.reserve(static_cast<size_t>(size.width) * static_cast<size_t>(size.height));
    for (int y = 0; y < size.height; ++y)
      for (int x = 0; x < size.width; ++x)
        pixels.push_back(static_cast<uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFFu);
    XDestroyImage(image);
    return pixels;
  }

private:
  Display* mDisplay;
  XID mResourceMask;
};

// Asks poll every 100 ms until it says yes or SECONDS pass.
template <typename Poll>
bool WaitFor(const char* secondsText, Poll poll) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(static_cast<long>(std::atof(secondsText) * 1000));
  for (;;) {
    if (poll())
      return true;
    if (Clock::now() >= deadline)
      return false;
    std::this_thread::sleep_for(kPoll);
  }
}

// The first viewable window of the size within window that another X client made than the one
// that made owner, 0 when there is none; every window met is listed in seen.
Window Embedded(const Desktop& desktop, Window window, Window owner, const Size& size, std::string& seen) {
  for (Window child : desktop.Children(window)) {
    const Size childSize = desktop.ViewableSize(child);
    const bool foreign = desktop.Client(child) != desktop.Client(owner);
    seen += (seen.empty() ? "" : ", ") + (childSize.width ? SizeText(childSize) : WindowText(child) + " not viewable") +
            (foreign ? " (another client's)" : "");
    if (foreign && childSize.width == size.width && childSize.height == size.height)
      return child;
    if (const Window inner = Embedded(desktop, child, owner, size, seen))
      return inner;
  }
  return 0;
}

int Find(const Desktop& desktop, const std::string& title, const char* sizeText, const char* seconds) {
  Size size;
  if (std::sscanf(sizeText, "%dx%d", &size.width, &size.height) != 2) {
    std::fprintf(stderr, "ardour_window_tool: a size is WIDTHxHEIGHT, not '%s'\n", sizeText);
    return 2;
  }
  std::string report;
  const bool found = WaitFor(seconds, [&] {
    std::string others;
    for (Window top : desktop.Children(DefaultRootWindow(desktop.Get()))) {
      const std::string name = desktop.Title(top);
      const Size topSize = desktop.ViewableSize(top);
      if (name != title) {
        if (topSize.width)
          others += (others.empty() ? "" : ", ") + (name.empty() ? "an untitled one" : "'" + name + "'") + " " +
                    SizeText(topSize);
        continue;
      }
      std::string seen;
      if (const Window editor = Embedded(desktop, top, top, size, seen)) {
        int x = 0, y = 0;
        Window child = 0;
        XTranslateCoordinates(desktop.Get(), editor, top, 0, 0, &x, &y, &child);
        const bool inside = x >= 0 && y >= 0 && x + size.width <= topSize.width && y + size.height <= topSize.height;
        report = WindowText(editor) + " (" + SizeText(size) + ", another X client's) at +" + std::to_string(x) + "+" +
                 std::to_string(y) + (inside ? " in '" : " reaching out of '") + title + "' (" + SizeText(topSize) + ")";
        return inside;
      }
      report = "'" + title + "' (" + (topSize.width ? SizeText(topSize) : "not viewable") + ") holds no viewable window of " +
               SizeText(size) + " that another X client made, only: " + (seen.empty() ? "none" : seen);
      return false;
    }
    report = "no window titled '" + title + "'; the windows shown: " + (others.empty() ? "none" : others);
    return false;
  });
  std::printf("%s%s\n", found ? "" : (std::string("after ") + seconds + " s ").c_str(), report.c_str());
  return found ? 0 : 1;
}

int Match(const Desktop& desktop, Window window, const char* path, const char* seconds) {
  cairo_surface_t* reference = cairo_image_surface_create_from_png(path);
  if (cairo_surface_status(reference) != CAIRO_STATUS_SUCCESS) {
    std::fprintf(stderr, "ardour_window_tool: cannot read the picture '%s'\n", path);
    cairo_surface_destroy(reference);
    return 2;
  }
  cairo_surface_flush(reference);
  const Size expected{cairo_image_surface_get_width(reference), cairo_image_surface_get_height(reference)};
  const int stride = cairo_image_surface_get_stride(reference);
  const unsigned char* data = cairo_image_surface_get_data(reference);
  std::string report;
  const bool matched = WaitFor(seconds, [&] {
    Size size;
    const std::vector<uint32_t> pixels = desktop.Picture(window, size);
    if (pixels.empty()) {
      report = "cannot read the window " + WindowText(window) + ": it is gone or not viewable";
      return false;
    }
    if (size.width != expected.width || size.height != expected.height) {
      report = "the window is " + SizeText(size) + ", the picture " + SizeText(expected);
      return false;
    }
    size_t equal = 0;
    for (int y = 0; y < size.height; ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * static_cast<size_t>(stride));
      for (int x = 0; x < size.width; ++x)
        equal += (row[x] & 0xFFFFFFu) == pixels[static_cast<size_t>(y) * static_cast<size_t>(size.width) + static_cast<size_t>(x)];
    }
    const double percent = 100.0 * static_cast<double>(equal) / static_cast<double>(pixels.size());
    char text[160];
    std::snprintf(text, sizeof text, "%zu of %zu pixels (%.1f%%) as in the picture", equal, pixels.size(), percent);
    report = text;
    return equal == pixels.size();
  });
  cairo_surface_destroy(reference);
  std::printf("%s%s\n", report.c_str(), matched ? "" : (std::string(", after ") + seconds + " s").c_str());
  return matched ? 0 : 1;
}

int Wheel(const Desktop& desktop, Window window, int x, int y, const char* seconds) {
  Size size;
  const std::vector<uint32_t> before = desktop.Picture(window, size);
  if (before.empty()) {
    std::printf("cannot read the window %s: it is gone or not viewable\n", WindowText(window).c_str());
    return 1;
  }
  Display* display = desktop.Get();
  Window child = 0;
  int rootX = 0, rootY = 0;
  XTranslateCoordinates(display, window, DefaultRootWindow(display), x, y, &rootX, &rootY, &child);
  // As the server sends it to the window under the pointer; the editor's own connection reads it.
  for (int type : {ButtonPress, ButtonRelease}) {
    XEvent event{};
    XButtonEvent& button = event.xbutton;
    button.type = type;
    button.display = display;
    button.window = window;
    button.root = DefaultRootWindow(display);
    button.time = CurrentTime;
    button.x = x;
    button.y = y;
    button.x_root = rootX;
    button.y_root = rootY;
    button.button = Button4;
    button.same_screen = True;
    XSendEvent(display, window, False, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &event);
  }
  XFlush(display);
  const auto start = Clock::now();
  const bool changed = WaitFor(seconds, [&] {
    Size now;
    const std::vector<uint32_t> after = desktop.Picture(window, now);
    return !after.empty() && after != before;
  });
  const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
  if (changed)
    std::printf("the picture changed within %" PRId64 " ms\n", static_cast<int64_t>(waited));
  else
    std::printf("the picture did not change in %s s\n", seconds);
  return changed ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  const bool known = (command == "find" && argc == 5) || (command == "match" && argc == 5) ||
                     (command == "wheel" && argc == 6);
  if (!known) {
    std::fprintf(stderr, "usage: ardour_window_tool find TITLE WIDTHxHEIGHT SECONDS | "
                         "match WINDOW PICTURE.png SECONDS | wheel WINDOW X Y SECONDS\n");
    return 2;
  }
  const Desktop desktop;
  if (!desktop.Get()) {
    std::fprintf(stderr, "ardour_window_tool: cannot open the X display '%s'\n", XDisplayName(nullptr));
    return 2;
  }
  if (command == "find")
    return Find(desktop, argv[2], argv[3], argv[4]);
  const Window window = std::strtoul(argv[2], nullptr, 0);
  if (command == "match")
    return Match(desktop, window, argv[3], argv[4]);
  return Wheel(desktop, window, std::atoi(argv[3]), std::atoi(argv[4]), argv[5]);
}
