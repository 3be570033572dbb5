// The desktop/phone window through SDL2: opens it, turns SDL's events into the engine's input,
// keeps the world's screen size current, and handles the window's own keys (F11 and Alt+Enter
// switch fullscreen; those presses never reach the game). The world's screen is the letterboxed
// view inside the drawable (see Letterbox.h), and pointer positions are mapped into it.
#pragma once

#include <string>
#include <vector>

#include "engine/backend/sdl/Letterbox.h"

struct SDL_Window;
struct SDL_Renderer;
struct _SDL_GameController;

namespace engine {

class World;

struct WindowEvents {
    bool quit = false;               // the window was closed (Escape is the game's to handle)
    bool focusChanged = false;       // focus was lost or regained this pump
    bool focused = true;             // whether the window has focus and is not minimised
    bool sizeChanged = false;        // the window was resized or went in or out of fullscreen
    bool fullscreenToggled = false;  // the player pressed F11 or Alt+Enter
    bool targetsLost = false;        // the renderer dropped what its target textures held
};

struct WindowOptions {
    std::string title = "Vesperholt";
    int width = 1280;  // screen coordinates (not pixels on a high-DPI screen)
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    bool software = false;  // SDL's software renderer, even where a GPU one exists
    // Opened unseen, for Show to put on screen: the renderer can start while the game still
    // loads, and a launch that then fails never flashes a window.
    bool hidden = false;
};

class SdlWindow {
public:
    SdlWindow() = default;
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Starts SDL (its video and events), once; false with a reason when it cannot. Open does it
    // when it has not been done.
    bool Start(std::string* error);
    // Starts SDL's game controllers and opens a pad already plugged in; kept out of Start, as
    // looking for pads (every input device asked) is no part of putting the first frame up.
    void StartGamepads();
    // Opens a resizable window; false with a reason when SDL cannot give one.
    bool Open(const WindowOptions& options, std::string* error);
    void Close();
    // Takes the window off the screen at once; what is left of closing (the world, the sound
    // device, threads still making clips) then happens unseen, never as a black window.
    void Hide();
    // Puts a window opened hidden on the screen, going fullscreen then if it was asked to.
    void Show();

    // Drains SDL's queue into the world's input. Call once before each frame.
    WindowEvents Pump(World& world);

    void SetFullscreen(bool on);
    bool Fullscreen() const { return fullscreen_; }
    // The window's size in screen coordinates (what settings store).
    void WindowSize(int* w, int* h) const;
    // The size of what is drawn, in pixels (larger than the window size on high-DPI screens).
    void DrawableSize(int* w, int* h) const;
    // The part of the drawable the game is drawn in, pixels from the top-left.
    PixelRect View() const;
    // Whether presenting waits for the display's refresh; when not, the loop limits its pace.
    bool VsyncActive() const { return vsync_; }

    SDL_Window* Window() const { return window_; }
    SDL_Renderer* Renderer() const { return renderer_; }

private:
    void OpenControllers();
    // Pulls a window that does not fit any display onto the nearest one.
    void KeepOnScreen();
    // The usable area of every display, as the system reports it.
    static std::vector<PixelRect> Displays();
    void UpdateScreen(World& world);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    _SDL_GameController* controller_ = nullptr;
    bool fullscreen_ = false;
    bool fullscreenOnShow_ = false;
    // The window's place and size before fullscreen, to go back to.
    int windowedX_ = 0, windowedY_ = 0, windowedW_ = 0, windowedH_ = 0;
    bool vsync_ = false;
    bool started_ = false;  // SDL_Init succeeded and SDL_Quit is owed
    bool gamepadsStarted_ = false;
    bool focused_ = true;
    bool minimised_ = false;
    float stickX_ = 0, stickY_ = 0;
    int dpadX_ = 0, dpadY_ = 0;
    bool faceTapDown_ = false;
};

}  // namespace engine
