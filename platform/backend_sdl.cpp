// The SDL2 window: an 800x600 logical client area presented through a streaming XRGB texture.
#include <SDL.h>

#include <cstdio>
#include <cstring>

#include "platform/backend.h"
#include "platform/cp932.h"
#include "platform/debug_window_sdl.h"

namespace platform {
namespace {

// Maps contiguous key ranges by offset: SDLK_c gives 'A' + 2 = 67, and SDLK_F3 gives 112 + 2 =
// 114. Left and right modifiers share one code. The result 0 means the key has no mapping, and
// Translate then drops the event.
uint16_t VirtualKey(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<uint16_t>('A' + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<uint16_t>('0' + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<uint16_t>(VK_F1 + (k - SDLK_F1));
  switch (k) {
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_TAB: return VK_TAB;
    case SDLK_RETURN: case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_LSHIFT: case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LCTRL: case SDLK_RCTRL: return VK_CONTROL;
    case SDLK_LALT: case SDLK_RALT: return VK_MENU;
    case SDLK_PAUSE: return VK_PAUSE;
    case SDLK_CAPSLOCK: return VK_CAPITAL;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_PAGEUP: return VK_PRIOR;
    case SDLK_PAGEDOWN: return VK_NEXT;
    case SDLK_END: return VK_END;
    case SDLK_HOME: return VK_HOME;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_UP: return VK_UP;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_INSERT: return VK_INSERT;
    case SDLK_DELETE: return VK_DELETE;
    default: return 0;
  }
}

// Owns the SDL window, renderer, texture and cursor from OpenWindow or SetCursorImage until
// CloseWindow. Events come in through PollEvent, which offers each one to the developer window
// before Translate turns it into an Event for the game.
class SdlBackend : public Backend {
 public:
  // The program closes its window before it returns. A window still open here means the process is
  // ending through exit() (Xlib calls it when the display goes away): SDL calls on the dead display
  // would never return, and the system frees everything anyway.
  ~SdlBackend() override = default;

  bool OpenWindow(const std::string& titleCp932, int width, int height) override {
    // A second call while the window exists changes nothing: the new title and size are ignored.
    if (window_) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      std::fprintf(stderr, "vortan: SDL video: %s\n", SDL_GetError());
      return false;
    }
    // The size is kept because Present checks pictures against it, SetFullscreen restores it, and
    // GetDesktopSize falls back to it.
    width_ = width;
    height_ = height;
    window_ = SDL_CreateWindow(Cp932ToUtf8(titleCp932).c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, 0);
    if (!window_) {
      std::fprintf(stderr, "vortan: SDL window: %s\n", SDL_GetError());
      return false;
    }
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    // Software rendering is the fallback for systems without a usable accelerated driver.
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
      std::fprintf(stderr, "vortan: SDL renderer: %s\n", SDL_GetError());
      return false;
    }
    // From here on drawing uses client coordinates. When the real output is larger, as in desktop
    // fullscreen, SDL scales the picture, keeps its proportions and fills the rest with bars.
    SDL_RenderSetLogicalSize(renderer_, width, height);
    // This format holds 32 bits per pixel with the top byte unused, which on a little-endian
    // machine is B, G, R, X in memory. BGRA rows can therefore be uploaded without conversion.
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, height);
    // Without blending the copy simply overwrites what is below it.
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderPresent(renderer_);
    return true;
  }

  void ShowErrorBox(const std::string& titleUtf8, const std::string& textUtf8) override {
    // Without a display nothing shows: the caller has written the message to standard error too.
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, titleUtf8.c_str(), textUtf8.c_str(), window_) != 0)
      std::fprintf(stderr, "vortan: the message box cannot be shown: %s\n", SDL_GetError());
  }

  // Frees in order of dependence: the texture belongs to the renderer and the renderer to the
  // window. Setting the pointers to null afterwards makes a second call do nothing and makes
  // Present return early.
  void CloseWindow() override {
    if (cursor_) SDL_FreeCursor(cursor_);
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) {
      SDL_DestroyWindow(window_);
      // Balances the SDL_InitSubSystem call in OpenWindow. SDL counts these calls, so it happens
      // only when there was a window to destroy.
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    cursor_ = nullptr;
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
  }

  bool HasWindow() const override { return window_ != nullptr; }

  void SetTitle(const std::string& titleCp932) override {
    if (window_) SDL_SetWindowTitle(window_, Cp932ToUtf8(titleCp932).c_str());
  }

  // Keeps taking SDL events until one means something to the game, so false says the queue ran
  // empty, not that the last event was ignored.
  bool PollEvent(Event& e) override {
    SDL_Event se;
    while (SDL_PollEvent(&se)) {
      if (DebugWindowId() != 0 && se.type == SDL_WINDOWEVENT &&
          (se.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || se.window.event == SDL_WINDOWEVENT_FOCUS_LOST)) {
        // The game and its developer window are one application: focus moving between the two
        // neither stops nor starts the game's frames.
        const bool toDebug = se.window.windowID == DebugWindowId();
        // The widgets still need to learn of their own focus change, although the game may hear
        // nothing of it.
        if (toDebug) DebugWindowTakesEvent(se);
        SDL_Window* focus = SDL_GetKeyboardFocus();
        // Judges by where the keyboard focus is now, not by the single event. A click from the
        // game into the developer window sends a lost and a gained event, but the focus is still
        // ours, so both are swallowed. Switching to another program leaves no focus here, and one
        // FocusLost is reported.
        const bool ours = focus && (focus == window_ || SDL_GetWindowID(focus) == DebugWindowId());
        if (ours == appFocused_) continue;
        appFocused_ = ours;
        e = Event{};
        e.kind = ours ? EventKind::FocusGained : EventKind::FocusLost;
        return true;
      }
      if (DebugWindowTakesEvent(se)) continue;
      if (Translate(se, e)) return true;
    }
    return false;
  }

  void WaitEvent(uint32_t timeoutMs) override {
    // Waits without taking the event: taking it and pushing it back would put it behind the
    // events queued with it (a press after its own release, and the click is lost).
    SDL_WaitEventTimeout(nullptr, static_cast<int>(timeoutMs));
  }

  void Present(const uint8_t* bgra, int w, int h, int strideBytes, int offsetX, int offsetY) override {
    if (!renderer_ || !texture_) return;
    // With a null rectangle SDL reads height_ rows of width_ pixels from the buffer, so a picture
    // of other dimensions must not be uploaded: a smaller one would be read past its end.
    if (w == width_ && h == height_) {
      SDL_UpdateTexture(texture_, nullptr, bgra, strideBytes);
    }
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    // The back buffer's contents are undefined after a present, and an offset picture leaves
    // strips uncovered, so everything is blacked out first.
    SDL_RenderClear(renderer_);
    SDL_Rect dst{offsetX, offsetY, w, h};
    SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
    SDL_RenderPresent(renderer_);
  }

  // Tries a real mode switch to the client size first, then a borderless window over the desktop,
  // where the logical size set in OpenWindow does the scaling. If both fail, fullscreen_ keeps its
  // value and the result is false.
  bool SetFullscreen(bool on) override {
    if (!window_) return false;
    if (!on) {
      SDL_SetWindowFullscreen(window_, 0);
      // The size and position are set again because fullscreen may have changed them.
      SDL_SetWindowSize(window_, width_, height_);
      SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
      fullscreen_ = false;
      return true;
    }
    // The unknown format and zero refresh rate leave both open. SDL may answer with a larger mode,
    // such as 1024x768 for 800x600, so the size is compared exactly before the mode is used.
    SDL_DisplayMode want{SDL_PIXELFORMAT_UNKNOWN, width_, height_, 0, nullptr}, got;
    int display = SDL_GetWindowDisplayIndex(window_);
    if (SDL_GetClosestDisplayMode(display < 0 ? 0 : display, &want, &got) && got.w == width_ && got.h == height_ &&
        SDL_SetWindowDisplayMode(window_, &got) == 0 && SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN) == 0) {
      fullscreen_ = true;
      return true;
    }
    if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0) {
      fullscreen_ = true;
      return true;
    }
    return false;
  }

  bool IsFullscreen() const override { return fullscreen_; }

  // Asks about display 0, and falls back to the client size when SDL cannot tell.
  void GetDesktopSize(int& w, int& h) const override {
    SDL_DisplayMode m;
    if (SDL_GetDesktopDisplayMode(0, &m) == 0) {
      w = m.w;
      h = m.h;
    } else {
      w = width_;
      h = height_;
    }
  }

  // Gives the corner of the outer frame, not of the client area: SDL's position is taken as the
  // client corner, and the border and caption are subtracted. MoveDebugWindow makes the opposite
  // correction. Fullscreen has no frame, so the origin is 0, 0.
  void GetWindowOrigin(int& left, int& top) const override {
    left = top = 0;
    if (!window_ || fullscreen_) return;
    int x = 0, y = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    left = x - FrameBorder;
    top = y - CaptionHeight - FrameBorder;
  }

  void WarpPointer(int clientX, int clientY) override {
    if (window_) SDL_WarpMouseInWindow(window_, clientX, clientY);
  }

  void GetPointer(int& clientX, int& clientY) const override {
    SDL_GetMouseState(&clientX, &clientY);
  }

  void SetCursorImage(const uint8_t* bgra, int w, int h, int hotX, int hotY) override {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return;
    for (int y = 0; y < h; ++y) {
      // The source rows are packed at w * 4 bytes, but the surface may pad its rows, so each row
      // start comes from the pitch.
      auto* row = static_cast<uint8_t*>(s->pixels) + y * s->pitch;
      for (int x = 0; x < w; ++x) {
        const uint8_t* p = bgra + (y * w + x) * 4;
        row[x * 4 + 0] = p[0];
        row[x * 4 + 1] = p[1];
        row[x * 4 + 2] = p[2];
        // The source stores 0 for solid and 255 for invisible, while SDL wants the reverse: 0
        // becomes 255, and 200 becomes 55.
        row[x * 4 + 3] = static_cast<uint8_t>(255 - p[3]);  // transparency -> opacity
      }
    }
    SDL_Cursor* c = SDL_CreateColorCursor(s, hotX, hotY);
    SDL_FreeSurface(s);
    // On failure the previous cursor stays in use.
    if (!c) return;
    // The new cursor is put in place before the old one is freed, so the cursor on display is not
    // the one being destroyed.
    SDL_SetCursor(c);
    if (cursor_) SDL_FreeCursor(cursor_);
    cursor_ = c;
  }

  // Reads a table that Translate fills, so a key changes state here only once PollEvent has taken
  // its event. Keys typed into the developer window never enter the table.
  bool IsKeyDown(uint16_t vk) const override { return vk < 256 && down_[vk]; }

  // Caps Lock is the one toggle answered; other codes give false.
  bool IsKeyToggled(uint16_t vk) const override {
    if (vk == VK_CAPITAL) return (SDL_GetModState() & KMOD_CAPS) != 0;
    return false;
  }

 private:
  // The keyboard bits come from SDL's present modifier state, the button bits from the mask the
  // caller passes.
  static ShiftState Shift(uint32_t buttons) {
    SDL_Keymod m = SDL_GetModState();
    ShiftState s = 0;
    if (m & KMOD_SHIFT) s |= ssShift;
    if (m & KMOD_CTRL) s |= ssCtrl;
    if (m & KMOD_ALT) s |= ssAlt;
    if (buttons & SDL_BUTTON_LMASK) s |= ssLeft;
    if (buttons & SDL_BUTTON_RMASK) s |= ssRight;
    if (buttons & SDL_BUTTON_MMASK) s |= ssMiddle;
    return s;
  }

  // False for additional buttons, such as side buttons, whose events Translate then drops.
  static bool Button(uint8_t b, MouseButton& out) {
    switch (b) {
      case SDL_BUTTON_LEFT: out = MouseButton::Left; return true;
      case SDL_BUTTON_RIGHT: out = MouseButton::Right; return true;
      case SDL_BUTTON_MIDDLE: out = MouseButton::Middle; return true;
      default: return false;
    }
  }

  // Resets e before anything else, so fields that an event kind does not use hold their defaults.
  // On false, e holds nothing useful.
  bool Translate(const SDL_Event& se, Event& e) {
    e = Event{};
    switch (se.type) {
      case SDL_QUIT:
        e.kind = EventKind::Close;
        return true;
      case SDL_WINDOWEVENT:
        switch (se.window.event) {
          case SDL_WINDOWEVENT_FOCUS_GAINED: e.kind = EventKind::FocusGained; return true;
          case SDL_WINDOWEVENT_FOCUS_LOST: e.kind = EventKind::FocusLost; return true;
          case SDL_WINDOWEVENT_EXPOSED: e.kind = EventKind::Expose; return true;
          case SDL_WINDOWEVENT_CLOSE: e.kind = EventKind::Close; return true;
          default: return false;
        }
      case SDL_MOUSEMOTION:
        e.kind = EventKind::MouseMove;
        e.x = se.motion.x;
        e.y = se.motion.y;
        e.shift = Shift(se.motion.state);
        return true;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        if (!Button(se.button.button, e.button)) return false;
        bool down = se.type == SDL_MOUSEBUTTONDOWN;
        e.kind = down ? EventKind::MouseDown : EventKind::MouseUp;
        e.x = se.button.x;
        e.y = se.button.y;
        uint32_t buttons = SDL_GetMouseState(nullptr, nullptr);
        e.shift = Shift(buttons);
        // SDL counts clicks in a row, so a third quick press (clicks is 3) also carries ssDouble.
        if (down && se.button.clicks >= 2) e.shift |= ssDouble;
        // Keep receiving moves outside the window while a button is held.
        SDL_CaptureMouse(buttons != 0 ? SDL_TRUE : SDL_FALSE);
        return true;
      }
      case SDL_MOUSEWHEEL: {
        // Purely horizontal scrolling has no vertical part and is dropped.
        if (se.wheel.y == 0) return false;
        e.kind = EventKind::MouseWheel;
        // Flipped devices report the opposite sign, so it is turned back first. Only the direction
        // survives: a flipped -3 becomes 3 and is reported as +1.
        int y = se.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -se.wheel.y : se.wheel.y;
        e.wheel = y > 0 ? 1 : -1;
        SDL_GetMouseState(&e.x, &e.y);
        e.shift = Shift(SDL_GetMouseState(nullptr, nullptr));
        return true;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        uint16_t vk = VirtualKey(se.key.keysym.sym);
        // Besides dropping the event, this keeps slot 0 of the table unused. The mapped codes end
        // at VK_F12 = 123, well inside down_.
        if (vk == 0) return false;
        bool down = se.type == SDL_KEYDOWN;
        down_[vk] = down;
        e.kind = down ? EventKind::KeyDown : EventKind::KeyUp;
        e.key = vk;
        e.shift = Shift(SDL_GetMouseState(nullptr, nullptr));
        return true;
      }
      default:
        return false;
    }
  }

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  SDL_Cursor* cursor_ = nullptr;
  int width_ = 800, height_ = 600;
  bool fullscreen_ = false;
  // The focus state last told to the game by the developer-window branch of PollEvent; it
  // suppresses repeats.
  bool appFocused_ = true;
  bool down_[256] = {};
};

}  // namespace

// The caller owns the backend; no window exists until OpenWindow.
std::unique_ptr<Backend> CreateSdlBackend() { return std::make_unique<SdlBackend>(); }

}  // namespace platform
