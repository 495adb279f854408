/*
 * Owns the SDL window, its OpenGL context and the ImGui back ends, and brackets each frame drawn
 * with them. A frame takes its events through NextEvent, starts with one of the BeginFrame forms
 * and ends with EndFrame, which paints the interface over what is already drawn and shows the
 * result. Pointer positions arrive in drawable pixels and are divided by the scales Measure keeps,
 * because ImGui is given window units.
 */
#include "desktop/GameWindow.h"

#include <cmath>
#include <stdexcept>

#include <SDL.h>
#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

namespace vantor {

GameWindow::GameWindow(const WindowOptions& options) {
  SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                             options.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    // A constructor that throws gets no destructor call, so the failure paths release things by
    // hand. The message is copied first because the cleanup can change SDL's error.
    std::string why = SDL_GetError();
    SDL_Quit();
    throw std::runtime_error("cannot open a window: " + why);
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    std::string why = SDL_GetError();
    SDL_DestroyWindow(window_);
    SDL_Quit();
    throw std::runtime_error("no OpenGL 3.3 core context: " + why);
  }
  SDL_GL_MakeCurrent(window_, context_);
  SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);

  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGui::GetIO().IniFilename = nullptr;  // the layout is the game's, not a file beside it
  ImGui::StyleColorsDark();
  ImGui_ImplSDL2_InitForOpenGL(window_, context_);
  ImGui_ImplOpenGL3_Init("#version 330 core");
  imgui_ = true;
  Measure();
}

GameWindow::~GameWindow() {
  // The back ends go before the ImGui context that holds their state, and while the OpenGL context
  // still exists to free their textures and buffers.
  if (imgui_) {
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
  }
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_Quit();
}

void GameWindow::Measure() {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  SDL_GL_GetDrawableSize(window_, &drawableWidth_, &drawableHeight_);
  // A drawable 1600 wide on a window 800 wide gives 2, so a pointer at pixel 500 becomes 250. A
  // window width of 0 gives 1 instead of a division by zero.
  scaleX_ = w > 0 ? static_cast<float>(drawableWidth_) / static_cast<float>(w) : 1.0f;
  scaleY_ = h > 0 ? static_cast<float>(drawableHeight_) / static_cast<float>(h) : 1.0f;
}

// The fed pointer sticks: after one call, each BeginFrame() without arguments overrides the real
// mouse with the last values fed.
void GameWindow::FeedPointer(float x, float y, bool down) {
  fed_ = true;
  fedX_ = x / scaleX_;
  fedY_ = y / scaleY_;
  fedDown_ = down;
}

bool GameWindow::NextEvent(SDL_Event& event) {
  if (!SDL_PollEvent(&event)) return false;
  ImGui_ImplSDL2_ProcessEvent(&event);
  if (event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                                        event.window.event == SDL_WINDOWEVENT_RESIZED))
    Measure();
  return true;
}

void GameWindow::BeginFrame() {
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  if (fed_) {  // after the back end has read the mouse, before ImGui tells presses from holds
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = ImVec2(fedX_, fedY_);
    io.MouseDown[0] = fedDown_;
  }
  ImGui::NewFrame();
}

void GameWindow::BeginFrame(Vec2 pointer, bool buttonDown, float wheelNotches) {
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGuiIO& io = ImGui::GetIO();
  io.MousePos = ImVec2(pointer.x / scaleX_, pointer.y / scaleY_);
  io.MouseDown[0] = buttonDown;
  if (std::isfinite(wheelNotches)) io.MouseWheel += wheelNotches;
  ImGui::NewFrame();
}

void GameWindow::EndFrame(const std::function<void()>& beforeShowing) {
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  // The finished frame can be read from the back buffer only until the swap, which leaves that
  // buffer's contents undefined.
  if (beforeShowing) beforeShowing();
  SDL_GL_SwapWindow(window_);
}

bool GameWindow::Idle() const {
  const uint32_t flags = SDL_GetWindowFlags(window_);
  // A visible window without input focus counts as idle too.
  return (flags & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) != 0 || (flags & SDL_WINDOW_INPUT_FOCUS) == 0;
}

bool GameWindow::ImGuiWantsKeyboard() const { return ImGui::GetIO().WantTextInput; }

}  // namespace vantor
