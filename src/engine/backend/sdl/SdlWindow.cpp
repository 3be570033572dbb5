/*
 * Opens one SDL window with its renderer and turns SDL's event queue into the engine's input. Open
 * runs Start, places the window on a display, then tries renderers from the fastest to the
 * plainest; Close undoes this in reverse order and also cleans up when Open fails halfway. Pump,
 * meant to run before a frame, maps pointers into the letterboxed view, drains the queue, then
 * hands over the gamepad axes and the new screen size. Focus, stick, d-pad and fullscreen state
 * live in members, since SDL reports changes rather than the current state. StartGamepads does
 * nothing until Start has succeeded.
 */
#include "engine/backend/sdl/SdlWindow.h"

#include <string>
#include <vector>

#include "engine/backend/sdl/WindowPlacement.h"

#include <SDL.h>

#include "engine/Log.h"
#include "engine/World.h"
#include "engine/input/Input.h"

namespace engine {
namespace {

// The finger id a gamepad's face button taps with; far from any real touch id.
constexpr int kGamepadFinger = 1 << 20;

// Several SDL keys may share one engine key, as both Enter keys do. Pump sends presses and
// releases through this same mapping so that they pair up, and drops a key that comes back as
// None.
KeyCode MapKey(SDL_Keycode k) {
    switch (k) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:  // the phone's back key
            return KeyCode::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_w:
            return KeyCode::W;
        case SDLK_a:
            return KeyCode::A;
        case SDLK_s:
            return KeyCode::S;
        case SDLK_d:
            return KeyCode::D;
        case SDLK_F1:
            return KeyCode::F1;
        case SDLK_LALT:
            return KeyCode::LeftAlt;
        case SDLK_RALT:
            return KeyCode::RightAlt;
        default:
            return KeyCode::None;
    }
}

// Scales SDL's signed 16-bit axis value to about -1 to 1: 32767 gives 1, 16384 about 0.5, and a
// centred 0 stays 0. No dead zone is applied here.
float StickValue(Sint16 v) {
    return static_cast<float>(v) / 32767.0f;
}

}  // namespace

SdlWindow::~SdlWindow() {
    Close();
}

bool SdlWindow::Start(std::string* error) {
    if (started_) return true;
    // A touch is a touch: no mouse clicks made up from it, and no touches made up from the mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Makes Android deliver the back button as a key event instead of leaving the app; MapKey then
    // turns it into Escape.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");  // pixel art stays crisp
    // Game controllers start with StartGamepads, once the first frame is out.
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        if (error) *error = std::string("SDL could not start: ") + SDL_GetError();
        return false;
    }
    // Set only after SDL_Init succeeds, because Close calls SDL_Quit on the strength of it. A
    // failed Start leaves it false and can be tried again.
    started_ = true;
    return true;
}

bool SdlWindow::Open(const WindowOptions& options, std::string* error) {
    if (!Start(error)) return false;
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    // Opened where it fits from the start: a window moved after it is shown is not always
    // moved (an X server with no window manager keeps it where it was, partly off a display
    // turned upright). KeepOnScreen still checks what the system made of it.
    const std::vector<PixelRect> displays = Displays();
    // Centred on the first display, counted from that display's own corner. For 1280x720 on a
    // 1920x1080 area at 0,0 this gives x = (1920 - 1280) / 2 = 320 and y = 180; with the area at x
    // 1920 it would be x = 2240.
    PixelRect want{0, 0, options.width, options.height};
    if (!displays.empty()) {
        const PixelRect& first = displays.front();
        want.x = first.x + (first.w - want.w) / 2;
        want.y = first.y + (first.h - want.h) / 2;
    }
    const PixelRect at = PlaceOnDisplays(want, displays);
    // With no display reported there is nothing to place against, so SDL is asked to centre the
    // window at the requested size and the computed place goes unused.
    auto create = [&](Uint32 withFlags) {
        return displays.empty()
                   ? SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                      SDL_WINDOWPOS_CENTERED, options.width, options.height,
                                      withFlags)
                   : SDL_CreateWindow(options.title.c_str(), at.x, at.y, at.w, at.h, withFlags);
    };
    // Made for OpenGL from the start: SDL's OpenGL renderer otherwise destroys the window and
    // makes it again with an OpenGL visual. Where there is no OpenGL, a plain window.
    if (!options.software) window_ = create(flags | SDL_WINDOW_OPENGL);
    // Reached with window_ still null in two cases: software rendering was asked for, or the
    // OpenGL window could not be made.
    if (!window_) window_ = create(flags);
    if (!window_) {
        // The reason is read before Close, whose own SDL calls could replace the stored error.
        if (error) *error = std::string("no window: ") + SDL_GetError();
        Close();
        return false;
    }
    KeepOnScreen();
    // Vsync is a wish, not a condition: the software renderer is tried with it first and then
    // without, so a refusal of vsync alone does not stop the game from opening.
    const Uint32 sync = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    if (!options.software)
        renderer_ = SDL_CreateRenderer(
            window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | sync);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | sync);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        if (error) *error = std::string("no renderer: ") + SDL_GetError();
        Close();
        return false;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        // SDL's software renderer claims vsync whether or not it waits for the display.
        vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 &&
                 (info.flags & SDL_RENDERER_SOFTWARE) == 0;
        Log(std::string("Renderer: ") + info.name + (vsync_ ? ", vsync" : ", no vsync"));
    }
    // Lets filled shapes and lines honour their alpha; a renderer's default is to overwrite.
    // Texture copies follow each texture's own blend mode instead.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    // A hidden window goes fullscreen as it is shown: not every display server takes it before.
    if (options.fullscreen && options.hidden) fullscreenOnShow_ = true;
    if (options.fullscreen && !options.hidden) SetFullscreen(true);
    return true;
}

void SdlWindow::StartGamepads() {
    if (!started_) return;
    // The flag is set only on success, so a later call tries a failed start again, while a call
    // after a successful one goes straight on to looking for a pad.
    if (!gamepadsStarted_) {
        // Starting the subsystem reports every pad already plugged in as added, and the pump
        // takes those like a pad plugged in later; a pad that cannot start leaves the keyboard.
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
            Log(std::string("Gamepads: ") + SDL_GetError());
            return;
        }
        gamepadsStarted_ = true;
    }
    OpenControllers();
}

std::vector<PixelRect> SdlWindow::Displays() {
    std::vector<PixelRect> displays;
    // SDL returns a negative count on failure, so the loop does not run and the list is empty;
    // Open handles that case.
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect r;
        // The usable area leaves out taskbars and docks. The full bounds are asked for only when
        // that query fails, and a display that answers neither is left out.
        if (SDL_GetDisplayUsableBounds(i, &r) == 0 || SDL_GetDisplayBounds(i, &r) == 0)
            displays.push_back({r.x, r.y, r.w, r.h});
    }
    return displays;
}

void SdlWindow::KeepOnScreen() {
    const std::vector<PixelRect> displays = Displays();
    PixelRect window;
    SDL_GetWindowPosition(window_, &window.x, &window.y);
    SDL_GetWindowSize(window_, &window.w, &window.h);
    const PixelRect placed = PlaceOnDisplays(window, displays);
    // An unchanged rectangle means the window already fits, so neither its size nor its place is
    // touched.
    if (placed == window) return;
    Log("Window: " + std::to_string(window.w) + "x" + std::to_string(window.h) +
        " does not fit the display; opened at " + std::to_string(placed.w) + "x" +
        std::to_string(placed.h));
    SDL_SetWindowSize(window_, placed.w, placed.h);
    SDL_SetWindowPosition(window_, placed.x, placed.y);
}

// Goes from the dependent to what it depends on: the renderer before the window it draws into, and
// SDL_Quit last, since it shuts down the subsystems behind the handles. Each pointer and flag is
// cleared, so a second call, such as the destructor's after a failed Open, does nothing more.
void SdlWindow::Close() {
    if (controller_) SDL_GameControllerClose(controller_);
    controller_ = nullptr;
    if (renderer_) SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (started_) SDL_Quit();
    started_ = false;
    gamepadsStarted_ = false;
}

void SdlWindow::Show() {
    if (!window_) return;
    SDL_ShowWindow(window_);
    if (fullscreenOnShow_) SetFullscreen(true);
    // Cleared after the first showing, so a later Show does not force fullscreen on a player who
    // has since left it.
    fullscreenOnShow_ = false;
}

void SdlWindow::Hide() {
    if (!window_) return;
    SDL_HideWindow(window_);
    // Seen by the display server now, not at the next event pump, which will not come.
    SDL_PumpEvents();
}

// Keeps one pad at a time: with one already open, further pads are ignored. Otherwise it takes the
// first device that SDL knows as a game controller and that opens, moving on past those that fail.
void SdlWindow::OpenControllers() {
    if (controller_) return;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        // Joysticks without a controller mapping are skipped, because Pump relies on SDL's named
        // axes and buttons.
        if (!SDL_IsGameController(i)) continue;
        controller_ = SDL_GameControllerOpen(i);
        if (controller_) {
            Log(std::string("Gamepad: ") + SDL_GameControllerName(controller_));
            return;
        }
    }
}

void SdlWindow::SetFullscreen(bool on) {
    if (!window_) return;
    if (on) {
        // Fullscreen is the display's size. Some display servers (X without a window manager)
        // keep the window's old size until told, and the game would be laid out at it.
        if (!fullscreen_) {
            // Saved only when coming from windowed mode. A second call with true would otherwise
            // store the fullscreen size as the one to go back to.
            SDL_GetWindowSize(window_, &windowedW_, &windowedH_);
            SDL_GetWindowPosition(window_, &windowedX_, &windowedY_);
        }
        const int display = SDL_GetWindowDisplayIndex(window_);
        SDL_Rect bounds;
        if (display >= 0 && SDL_GetDisplayBounds(display, &bounds) == 0) {
            SDL_SetWindowPosition(window_, bounds.x, bounds.y);
            SDL_SetWindowSize(window_, bounds.w, bounds.h);
        }
    }
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) {
        // The window was given the display's size on the way in, so the saved size and place have
        // to be put back by hand. A width of 0 means nothing was ever saved.
        if (!on && fullscreen_ && windowedW_ > 0) {
            SDL_SetWindowSize(window_, windowedW_, windowedH_);
            SDL_SetWindowPosition(window_, windowedX_, windowedY_);
        }
        // Changed only when SDL accepted the switch, so Fullscreen and the next toggle go by the
        // mode last achieved.
        fullscreen_ = on;
    }
}

void SdlWindow::WindowSize(int* w, int* h) const {
    SDL_GetWindowSize(window_, w, h);
}

void SdlWindow::DrawableSize(int* w, int* h) const {
    // Falls back to the window's size when the renderer cannot answer; the two are the same
    // wherever a screen coordinate is one pixel.
    if (SDL_GetRendererOutputSize(renderer_, w, h) != 0) SDL_GetWindowSize(window_, w, h);
}

PixelRect SdlWindow::View() const {
    int w = 0, h = 0;
    DrawableSize(&w, &h);
    return FitAspect(w, h);
}

void SdlWindow::UpdateScreen(World& world) {
    const PixelRect view = View();
    // An empty view, as a window with no area may give, leaves the world's last good size in
    // place, so layout never sees a zero.
    if (view.w > 0 && view.h > 0) {
        world.screen.width = view.w;
        world.screen.height = view.h;
    }
}

WindowEvents SdlWindow::Pump(World& world) {
    WindowEvents out;
    Input& in = Input::Of(world);
    // The sizes are read once before the queue is drained, so positions within one call are mapped
    // with the same view. Starting at 1 keeps the scale below defined if a query writes nothing.
    int winW = 1, winH = 1, pixW = 1, pixH = 1;
    SDL_GetWindowSize(window_, &winW, &winH);
    DrawableSize(&pixW, &pixH);
    const PixelRect view = FitAspect(pixW, pixH);
    // Drawable pixels (y down) to the game's view (y up from the view's bottom edge).
    auto toView = [&](float px, float py) {
        // With a view at x 0, y 50 and sized 1600x900, the drawable point (800, 50) becomes (800,
        // 900), the top edge, and (800, 950) becomes (800, 0), the bottom. Points in the letterbox
        // bars fall outside the view's range and are not clamped.
        return Vec2(px - static_cast<float>(view.x), static_cast<float>(view.y + view.h) - py);
    };
    // Mouse positions come in window coordinates, which differ from pixels on high-DPI screens.
    auto fromWindow = [&](int x, int y) {
        // For a 1280x720 window with a 2560x1440 drawable the scale is 2, so a mouse at (640, 360)
        // lands on pixel (1280, 720).
        float sx = static_cast<float>(pixW) / static_cast<float>(winW > 0 ? winW : 1);
        float sy = static_cast<float>(pixH) / static_cast<float>(winH > 0 ? winH : 1);
        return toView(static_cast<float>(x) * sx, static_cast<float>(y) * sy);
    };
    // Touches come normalised to the window.
    auto fromTouch = [&](float x, float y) {
        return toView(x * static_cast<float>(pixW), y * static_cast<float>(pixH));
    };
    // Turns the button into a touch at the view's centre. Comparing with faceTapDown_ passes on
    // only real changes, so a touch is not begun twice or ended without having begun.
    auto faceTap = [&](bool down) {
        Vec2 centre(static_cast<float>(view.w) * 0.5f, static_cast<float>(view.h) * 0.5f);
        if (down && !faceTapDown_) in.BeginTouch(kGamepadFinger, centre);
        if (!down && faceTapDown_) in.EndTouch(kGamepadFinger, centre);
        faceTapDown_ = down;
    };

    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                out.quit = true;
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        focused_ = false;
                        out.focusChanged = true;
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        focused_ = true;
                        out.focusChanged = true;
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        minimised_ = true;
                        out.focusChanged = true;
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                        minimised_ = false;
                        out.focusChanged = true;
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        out.sizeChanged = true;
                        break;
                    default:
                        break;
                }
                break;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
                out.targetsLost = true;
                break;
            case SDL_KEYDOWN: {
                SDL_Keycode k = e.key.keysym.sym;
                bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
                // Handled before MapKey, and the break below leaves the switch, so the Enter of
                // Alt+Enter is not also pressed in the game.
                if (k == SDLK_F11 || (alt && (k == SDLK_RETURN || k == SDLK_KP_ENTER))) {
                    // Holding the key sends repeats, which would flip the mode back and forth.
                    if (!e.key.repeat) {
                        SetFullscreen(!fullscreen_);
                        out.sizeChanged = true;
                        out.fullscreenToggled = true;
                    }
                    break;
                }
                KeyCode key = MapKey(k);
                // Key repeats are dropped, so a held key counts as one press until its release.
                if (key != KeyCode::None && !e.key.repeat) in.PressKey(key);
                break;
            }
            case SDL_KEYUP: {
                SDL_Keycode k = e.key.keysym.sym;
                if (k == SDLK_F11) break;
                KeyCode key = MapKey(k);
                if (key != KeyCode::None) in.ReleaseKey(key);
                break;
            }
            case SDL_MOUSEMOTION:
                in.MoveMouse(fromWindow(e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                // Left is 0 and right is 1; the middle button and any extra side buttons all
                // become 2.
                int button = e.button.button == SDL_BUTTON_LEFT    ? 0
                             : e.button.button == SDL_BUTTON_RIGHT ? 1
                                                                   : 2;
                Vec2 p = fromWindow(e.button.x, e.button.y);
                if (e.type == SDL_MOUSEBUTTONDOWN) {
                    in.PressMouse(button, p);
                } else {
                    in.ReleaseMouse(button, p);
                }
                break;
            }
            case SDL_FINGERDOWN:
                in.BeginTouch(static_cast<int>(e.tfinger.fingerId),
                              fromTouch(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_FINGERMOTION:
                in.MoveTouch(static_cast<int>(e.tfinger.fingerId),
                             fromTouch(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_FINGERUP:
                in.EndTouch(static_cast<int>(e.tfinger.fingerId),
                            fromTouch(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_CONTROLLERDEVICEADDED:
                // Scans the devices again rather than using the event's index; nothing happens if
                // a pad is already open.
                OpenControllers();
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                // The event carries an instance id, so it is matched to the open pad; losing some
                // other device changes nothing.
                if (controller_ &&
                    SDL_GameControllerFromInstanceID(e.cdevice.which) == controller_) {
                    SDL_GameControllerClose(controller_);
                    controller_ = nullptr;
                    // Without this, a direction held as the pad went away would keep being sent to
                    // the game by later pumps. Another connected pad is then taken over, if there
                    // is one.
                    stickX_ = stickY_ = 0;
                    dpadX_ = dpadY_ = 0;
                    OpenControllers();
                }
                break;
            case SDL_CONTROLLERAXISMOTION:
                // Kept in a member because SDL sends an event only when the axis moves, while the
                // axes are handed to the input on every pump.
                if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) stickX_ = StickValue(e.caxis.value);
                // The stick's y grows downwards; the game's grows upwards.
                if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) stickY_ = -StickValue(e.caxis.value);
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP: {
                bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
                switch (e.cbutton.button) {
                    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
                        // A release clears the axis only if this direction still holds it. Press
                        // left (-1), press right (1), then let go of left: the value stays 1 until
                        // right is released.
                        dpadX_ = down ? -1 : (dpadX_ == -1 ? 0 : dpadX_);
                        break;
                    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
                        dpadX_ = down ? 1 : (dpadX_ == 1 ? 0 : dpadX_);
                        break;
                    case SDL_CONTROLLER_BUTTON_DPAD_UP:
                        dpadY_ = down ? 1 : (dpadY_ == 1 ? 0 : dpadY_);
                        break;
                    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
                        dpadY_ = down ? -1 : (dpadY_ == -1 ? 0 : dpadY_);
                        break;
                    case SDL_CONTROLLER_BUTTON_A:
                        faceTap(down);
                        break;
                    case SDL_CONTROLLER_BUTTON_BACK:
                    case SDL_CONTROLLER_BUTTON_B:
                        if (down) {
                            in.PressKey(KeyCode::Escape);
                        } else {
                            in.ReleaseKey(KeyCode::Escape);
                        }
                        break;
                    default:
                        break;
                }
                break;
            }
            default:
                break;
        }
    }
    // The d-pad wins over the stick when both are held.
    in.SetGamepadAxes(dpadX_ != 0 ? static_cast<float>(dpadX_) : stickX_,
                      dpadY_ != 0 ? static_cast<float>(dpadY_) : stickY_);
    // A minimised window counts as unfocused even if no focus-lost event has arrived.
    out.focused = focused_ && !minimised_;
    // Key releases go to another window once focus is gone, so whatever is held is let go here;
    // otherwise it would stay pressed after the player returns.
    if (out.focusChanged && !out.focused) in.ReleaseAll();
    // Done after the queue is drained, so a resize or fullscreen switch from this pump already
    // shows in the world's screen size for the coming frame.
    UpdateScreen(world);
    return out;
}

}  // namespace engine
