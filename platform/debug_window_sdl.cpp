/*
 * Runs a second SDL window with its own renderer and ImGui context, all held in one static state
 * whose window pointer tells whether it is open. OpenDebugWindow builds the parts and keeps the
 * draw callback, DrawDebugWindow runs that callback at a limited rate, and CloseDebugWindow tears
 * everything down. Input arrives from the SDL backend through DebugWindowTakesEvent. ImGui works
 * on a current context, so the functions select theirs before calling it.
 */
#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_sdl.h>
#include <imgui_impl_sdlrenderer.h>
#include <imgui_internal.h>

#include <cstdio>
#include <exception>

#include "platform/backend.h"
#include "platform/debug_window.h"
#include "platform/debug_window_sdl.h"
#include "platform/font_raster.h"

namespace platform {
namespace {

struct DebugWindowState {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  ImGuiContext* context = nullptr;
  std::function<void()> draw;
  uint32_t lastFrame = 0;
  bool drawn = false;  // a first frame was drawn at lastFrame
  // Set while a frame is being built. If the draw callback leads back into DrawDebugWindow, the
  // inner call returns instead of starting a frame within a frame.
  bool drawing = false;
};

DebugWindowState& State() {
  static DebugWindowState s;
  return s;
}

// The widgets need no more than this; the game's own window keeps the rest of the time.
constexpr uint32_t FrameIntervalMs = 33;

void LoadJapaneseFont() {
  ImGuiIO& io = ImGui::GetIO();
  const std::string face = ResolveFaceFile("IPAGothic");
  // The font file is tried only when a path was found; either failure ends in ImGui's built-in
  // font, so the window still opens.
  if (face.empty() || !io.Fonts->AddFontFromFileTTF(face.c_str(), 13.0f, nullptr, io.Fonts->GetGlyphRangesJapanese()))
    io.Fonts->AddFontDefault();
}

}  // namespace

bool OpenDebugWindow(const std::string& titleUtf8, int w, int h, int x, int y, std::function<void()> draw) {
  DebugWindowState& s = State();
  if (s.window) return true;
  // Beside the game's window only: the headless backend (and a build before the window) has none.
  if (!CurrentBackend().HasWindow() || SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
  s.window = SDL_CreateWindow(titleUtf8.c_str(), x, y, w, h, 0);
  if (!s.window) {
    std::fprintf(stderr, "vortan: debug window: %s\n", SDL_GetError());
    return false;
  }
  s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_ACCELERATED);
  if (!s.renderer) s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_SOFTWARE);
  if (!s.renderer) {
    std::fprintf(stderr, "vortan: debug window renderer: %s\n", SDL_GetError());
    SDL_DestroyWindow(s.window);
    s.window = nullptr;
    return false;
  }
  IMGUI_CHECKVERSION();
  // The context has to exist before the settings, the font and the two platform bindings, since
  // all of them are stored in it.
  s.context = ImGui::CreateContext();
  ImGui::SetCurrentContext(s.context);
  ImGui::GetIO().IniFilename = nullptr;  // no imgui.ini in the game's folder
  ImGui::StyleColorsClassic();
  ImGui::GetStyle().WindowRounding = 0;
  LoadJapaneseFont();
  ImGui_ImplSDL2_InitForSDLRenderer(s.window);
  ImGui_ImplSDLRenderer_Init(s.renderer);
  s.draw = std::move(draw);
  return true;
}

// Undoes the setup in reverse: the bindings shut down while their context and renderer still
// exist, and the window goes last. Resetting the state also releases the draw callback and
// whatever it captured.
void CloseDebugWindow() {
  DebugWindowState& s = State();
  if (!s.window) return;
  ImGui::SetCurrentContext(s.context);
  ImGui_ImplSDLRenderer_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext(s.context);
  SDL_DestroyRenderer(s.renderer);
  SDL_DestroyWindow(s.window);
  s = DebugWindowState{};
}

bool DebugWindowOpen() { return State().window != nullptr; }

void MoveDebugWindow(int x, int y) {
  // SDL places the client area, so the border and caption are added to the frame position asked
  // for.
  if (SDL_Window* w = State().window) SDL_SetWindowPosition(w, x + FrameBorder, y + CaptionHeight + FrameBorder);
}

// SDL numbers its windows from 1, which leaves 0 free to mean none.
uint32_t DebugWindowId() { return State().window ? SDL_GetWindowID(State().window) : 0; }

bool DebugWindowTakesEvent(const SDL_Event& e) {
  DebugWindowState& s = State();
  if (!s.window) return false;
  const uint32_t id = SDL_GetWindowID(s.window);
  uint32_t target = 0;
  switch (e.type) {
    case SDL_WINDOWEVENT: target = e.window.windowID; break;
    case SDL_KEYDOWN: case SDL_KEYUP: target = e.key.windowID; break;
    case SDL_TEXTINPUT: target = e.text.windowID; break;
    case SDL_TEXTEDITING: target = e.edit.windowID; break;
    case SDL_MOUSEMOTION: target = e.motion.windowID; break;
    case SDL_MOUSEBUTTONDOWN: case SDL_MOUSEBUTTONUP: target = e.button.windowID; break;
    case SDL_MOUSEWHEEL: target = e.wheel.windowID; break;
    // Other kinds, such as a quit request, are left to the game.
    default: return false;
  }
  if (target != id) return false;
  ImGui::SetCurrentContext(s.context);
  // Closing the developer window hides it; the game goes on.
  if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE) {
    // The window is hidden, not destroyed, so its context stays alive and DebugWindowOpen still
    // says true.
    SDL_HideWindow(s.window);
    return true;
  }
  ImGui_ImplSDL2_ProcessEvent(&e);
  return true;
}

void DrawDebugWindow() {
  DebugWindowState& s = State();
  if (!s.window || s.drawing) return;
  const uint32_t now = SDL_GetTicks();
  // With lastFrame 1000, a call at 1020 returns and one at 1033 draws. The unsigned difference
  // stays right when the tick counter wraps.
  if (s.drawn && now - s.lastFrame < FrameIntervalMs) return;
  s.lastFrame = now;
  s.drawn = true;
  s.drawing = true;
  ImGui::SetCurrentContext(s.context);
  ImGui_ImplSDLRenderer_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  try {
    if (s.draw) s.draw();
  } catch (const std::exception& ex) {
    // As for any other event handler: reported, and the loop goes on.
    std::fprintf(stderr, "vortan: exception in the debug window: %s\n", ex.what());
    // The exception skipped the callback's remaining End calls; this closes the open windows and
    // groups so that Render finds a balanced frame.
    ImGui::ErrorCheckEndFrameRecover(nullptr);
  }
  ImGui::Render();
  SDL_SetRenderDrawColor(s.renderer, 212, 208, 200, 255);
  SDL_RenderClear(s.renderer);
  ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
  SDL_RenderPresent(s.renderer);
  s.drawing = false;
}

}  // namespace platform
