/*
 * Runs the game's window, input, drawing and sound on SDL. Create builds the window, then the
 * renderer, then the texture, text, painter and mixer helpers that most calls are passed on to.
 * PollEvents turns SDL events into engine events, mapping positions through a Letterbox from
 * window to canvas and tracking held pointers, pause and quit so that repeats are dropped. Present
 * draws a list in group and order sequence, shows it and keeps a copy, which SaveScreenshot draws
 * again.
 */
#include "render/sdl/SdlBackend.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <numeric>

#include "platform/Log.h"
#include "render/sdl/SdlMixer.h"
#include "render/sdl/SdlPainter.h"
#include "render/sdl/SdlText.h"
#include "render/sdl/SdlTextures.h"

namespace render {

using engine::Key;
using engine::PlatformEvent;
using engine::PlatformEventKind;

namespace {

// Keys that mean the same fold into one, such as Escape and the Android back button. PollEvents
// drops whatever comes out as Unknown.
Key KeyOf(SDL_Keycode code) {
    switch (code) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return Key::Back;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_F12:
            return Key::F12;
        default:
            return Key::Unknown;
    }
}

// Commands with equal group and order are not less than each other either way, which lets the
// stable sort in Draw keep them in the order they were added.
bool DrawOrderLess(const engine::DrawCommand& a, const engine::DrawCommand& b) {
    return a.group != b.group ? a.group < b.group : a.order < b.order;
}

}  // namespace

// Takes the smaller of the two ratios so the whole canvas fits, and splits the space left over
// evenly. A window as high as the canvas but twice as wide gets scale 1 and a bar of half a canvas
// width on each side. An empty size returns the default box, not a computed scale of zero that
// ToCanvas would divide by.
Letterbox Letterbox::Fit(float width, float height) {
    Letterbox box;
    if (width <= 0 || height <= 0) return box;
    box.scale = std::min(width / engine::kCanvasWidth, height / engine::kCanvasHeight);
    box.offsetX = (width - engine::kCanvasWidth * box.scale) * 0.5f;
    box.offsetY = (height - engine::kCanvasHeight * box.scale) * 0.5f;
    return box;
}

// Window y grows downward and canvas y upward, hence the subtraction: the top edge of the picture,
// wy = offsetY, maps to kCanvasHeight, and its bottom edge to 0. Points on the bars give values
// outside the canvas.
engine::Vec2 Letterbox::ToCanvas(float wx, float wy) const {
    return {(wx - offsetX) / scale, engine::kCanvasHeight - (wy - offsetY) / scale};
}

// The edges count as inside, which matches the range Pointer clamps to.
bool Letterbox::InsideCanvas(engine::Vec2 p) const {
    return p.x >= 0 && p.x <= engine::kCanvasWidth && p.y >= 0 && p.y <= engine::kCanvasHeight;
}

// Returns nullptr on failure, with the reason in `error` if one was given; `error` is left alone
// on success. The hints come before the window and renderer are made so that they already apply to
// them.
std::unique_ptr<SdlBackend> SdlBackend::Create(const SdlOptions& options, std::string* error) {
    const auto fail = [error](std::string message) -> std::unique_ptr<SdlBackend> {
        if (error) *error = std::move(message);
        return nullptr;
    };
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");  // fingers arrive as touch events only
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return fail(std::string("cannot start video: ") + SDL_GetError());
    // With no display SDL falls back to drawing off screen: a window nobody sees is no window,
    // unless that driver was asked for by name.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* wanted = SDL_getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && (wanted == nullptr || driver != wanted)) {
        // No backend object exists yet whose destructor would shut SDL down, so it is done by hand
        // here.
        SDL_Quit();
        return fail("no display to open a window on");
    }

    // From here on a failing return destroys b, and its destructor cleans up whatever was made so
    // far. The error text is copied into a string before that happens.
    std::unique_ptr<SdlBackend> b(new SdlBackend());
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    // The starting size stands when neither display query gives an answer.
    SDL_Rect usable{0, 0, 1920, 1080};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
    // A size asked for in the options wins only if both sides are positive, and it is not checked
    // against the screen. Otherwise FitWindow chooses from the usable area and the remembered
    // size.
    const auto [w, h] =
        options.windowWidth > 0 && options.windowHeight > 0
            ? std::pair{options.windowWidth, options.windowHeight}
            : FitWindow(usable.w, usable.h, options.rememberedWidth, options.rememberedHeight);
    b->window_ =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!b->window_) return fail(std::string("cannot open a window: ") + SDL_GetError());
    // Recorded before any switch to full screen, so windowedSize has a size to report from the
    // start.
    b->windowedW_ = w;
    b->windowedH_ = h;
    if (!options.iconPath.empty()) {
        if (SDL_Surface* icon = IMG_Load(options.iconPath.c_str())) {
            SDL_SetWindowIcon(b->window_, icon);
            SDL_FreeSurface(icon);
        } else {
            platform::LogWarning("SdlBackend: no window icon: " + std::string(IMG_GetError()));
        }
    }
    if (options.fullscreen) b->SetFullscreen(true);

    const Uint32 vsync = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    // The accelerated renderer is only a first try. If it was not wanted or could not be made,
    // renderer_ is still null and the software one below takes over, without the vsync flag.
    if (!options.software)
        b->renderer_ = SDL_CreateRenderer(b->window_, -1, SDL_RENDERER_ACCELERATED | vsync);
    if (!b->renderer_) b->renderer_ = SDL_CreateRenderer(b->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!b->renderer_) return fail(std::string("cannot create a renderer: ") + SDL_GetError());
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(b->renderer_, &info) == 0 && info.name) b->rendererName_ = info.name;

    IMG_Init(IMG_INIT_PNG);
    // The painter is given the texture and text helpers by reference, so both must exist before
    // it, and the destructor releases it before them.
    b->textures_ = std::make_unique<SdlTextures>(b->renderer_, options.dataDir);
    b->text_ = std::make_unique<SdlText>(b->renderer_);
    b->painter_ = std::make_unique<SdlPainter>(b->renderer_, *b->textures_, *b->text_);
    b->mixer_ = std::make_unique<SdlMixer>(options.dataDir, options.audio);
    SDL_StopTextInput();  // on until a text field asks, else every key types
    platform::LogInfo("SdlBackend: renderer " + b->rendererName_ +
                      (b->mixer_->open() ? ", audio on" : ", silent"));
    return b;
}

SdlBackend::~SdlBackend() {
    // Resources die before the renderer and window they belong to.
    mixer_.reset();
    // This order is the reverse of the one in Create. The null checks below matter because a
    // backend that failed halfway through Create also ends here.
    painter_.reset();
    text_.reset();
    textures_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    IMG_Quit();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    SDL_Quit();
}

int SdlBackend::LoadTexture(std::string_view path) {
    return textures_->Load(path);
}
engine::TextureInfo SdlBackend::GetTextureInfo(int texture) const {
    return textures_->Info(texture);
}
engine::Vec2 SdlBackend::MeasureText(std::string_view text, int fontSize, bool bold) {
    return text_->Measure(text, fontSize, bold);
}

// SDL is called only on a change, so textInput_ has to match SDL's real state. Starting or
// stopping text input elsewhere would make a later call here do nothing.
void SdlBackend::SetTextInputActive(bool active) {
    if (active == textInput_) return;
    textInput_ = active;
    if (active)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

// Picks a window size for a screen area. With no remembered size, 1920x1080 gives 540x960;
// 1366x768 leaves 720 of height and gives 405x720; a narrow 400x1000 first gives 535x952, then is
// cut to 400x711.
std::pair<int, int> SdlBackend::FitWindow(int areaW, int areaH, int wantW, int wantH) {
    constexpr int kDefaultW = 540, kDefaultH = 960, kMinH = 320;
    constexpr int kTitleBarRoom = 48;
    const int roomH = std::max(kMinH, areaH - kTitleBarRoom);
    // The floor is 180, the width that goes with the minimum height of 320 at 9:16, so a tiny or
    // faulty area still gives a usable size.
    const int roomW = std::max(kMinH * 9 / 16, areaW);
    // A remembered size is used unchanged if it fits. If it does not, it is dropped for the
    // default size and not scaled down.
    if (wantW > 0 && wantH > 0 && wantW <= roomW && wantH <= roomH) return {wantW, wantH};
    int h = std::min(kDefaultH, roomH);
    // Multiplies before dividing, since 540 / 960 in whole numbers would be 0.
    int w = h * kDefaultW / kDefaultH;
    if (w > roomW) {
        w = roomW;
        h = w * kDefaultH / kDefaultW;
    }
    return {w, h};
}

// Asks SDL each time and keeps no flag of its own. The desktop flag includes the bit of ordinary
// full screen, so either mode counts.
bool SdlBackend::fullscreen() const {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void SdlBackend::SetFullscreen(bool on) {
    if (on == fullscreen()) return;
    // Must be read before the switch; afterwards the window size would be that of the full screen.
    if (on) SDL_GetWindowSize(window_, &windowedW_, &windowedH_);
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        platform::LogWarning(std::string("SdlBackend: cannot switch full screen: ") + SDL_GetError());
}

// While full screen is on, this gives the size saved by SetFullscreen, so a caller never gets the
// screen's size as the windowed one.
std::pair<int, int> SdlBackend::windowedSize() const {
    if (fullscreen()) return {windowedW_, windowedH_};
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
}

// Uses window units, as mouse events do. Draw fits its own box to the renderer's output pixels,
// which can be larger on a high-DPI display, so the two boxes must not be swapped.
Letterbox SdlBackend::windowLetterbox() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return Letterbox::Fit(static_cast<float>(w), static_cast<float>(h));
}

// Filters one pointer event and appends it in canvas coordinates. pressedPointers_ holds the ids
// whose press was delivered, so each release that goes out has a press before it. Moves without a
// press pass only inside the canvas.
void SdlBackend::Pointer(PlatformEventKind kind, int pointerId, float wx, float wy,
                         std::vector<PlatformEvent>& out) {
    const Letterbox box = windowLetterbox();
    engine::Vec2 p = box.ToCanvas(wx, wy);
    const auto pressed = std::find(pressedPointers_.begin(), pressedPointers_.end(), pointerId);
    const bool held = pressed != pressedPointers_.end();
    if (kind == PlatformEventKind::PointerDown) {
        if (!box.InsideCanvas(p) || held) return;  // a press on the bars reaches nothing
        pressedPointers_.push_back(pointerId);
    } else if (!held && (kind == PlatformEventKind::PointerUp || !box.InsideCanvas(p))) {
        // Drops a release whose press was never delivered, and a hover over the bars.
        return;
    }
    // The iterator is still valid, because only the press branch adds to the vector. A release
    // outside the canvas also gets here, so a drag ending on the bars is still let go.
    if (kind == PlatformEventKind::PointerUp) pressedPointers_.erase(pressed);
    // A drag that leaves the canvas keeps reporting at its edge.
    p.x = std::clamp(p.x, 0.0f, engine::kCanvasWidth);
    p.y = std::clamp(p.y, 0.0f, engine::kCanvasHeight);
    PlatformEvent e;
    e.kind = kind;
    e.position = p;
    e.pointerId = pointerId;
    out.push_back(std::move(e));
}

// Gives a finger a small pointer id that it keeps until it lifts, or -1 for an unknown finger when
// `create` is false. With fingers 0 and 1 down, lifting the first frees 0, and the next finger to
// land gets 0 while the other stays 1.
int SdlBackend::FingerPointer(long long fingerId, bool create) {
    if (auto it = fingers_.find(fingerId); it != fingers_.end()) return it->second;
    if (!create) return -1;
    // The lowest free id, so a lone finger is pointer 0 like the mouse.
    int id = 0;
    while (std::any_of(fingers_.begin(), fingers_.end(), [id](const auto& f) { return f.second == id; }))
        ++id;
    fingers_.emplace(fingerId, id);
    return id;
}

// Minimizing usually loses the focus as well, so paused_ lets only the first of the two send
// Pause, and only the first sign of return send Resume.
void SdlBackend::HandleWindowEvent(int windowEvent, std::vector<PlatformEvent>& out) {
    const auto send = [&](PlatformEventKind kind) {
        PlatformEvent e;
        e.kind = kind;
        out.push_back(std::move(e));
    };
    switch (windowEvent) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
            if (!paused_) send(PlatformEventKind::Pause);
            paused_ = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            if (paused_) send(PlatformEventKind::Resume);
            paused_ = false;
            break;
        case SDL_WINDOWEVENT_CLOSE:
            // Closing the last window makes SDL send SDL_QUIT too; quitSent_ is shared with
            // PollEvents so that one Quit goes out.
            if (!quitSent_) send(PlatformEventKind::Quit);
            quitSent_ = true;
            break;
        default:
            break;
    }
}

// Empties SDL's queue and appends to `out` without clearing it.
void SdlBackend::PollEvents(std::vector<PlatformEvent>& out) {
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        switch (ev.type) {
            case SDL_QUIT:
            case SDL_APP_TERMINATING:
                if (!quitSent_) {
                    PlatformEvent e;
                    e.kind = PlatformEventKind::Quit;
                    out.push_back(std::move(e));
                }
                quitSent_ = true;
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                // Mobile lifecycle events take the same path as window events, so they share
                // paused_ and cannot send a second Pause.
                HandleWindowEvent(SDL_WINDOWEVENT_MINIMIZED, out);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                HandleWindowEvent(SDL_WINDOWEVENT_RESTORED, out);
                break;
            case SDL_WINDOWEVENT:
                HandleWindowEvent(ev.window.event, out);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // Mouse events that SDL makes up from touches are skipped, as the finger cases
                // below already report them.
                if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) break;
                Pointer(ev.type == SDL_MOUSEBUTTONDOWN ? PlatformEventKind::PointerDown
                                                       : PlatformEventKind::PointerUp,
                        0, static_cast<float>(ev.button.x), static_cast<float>(ev.button.y), out);
                break;
            case SDL_MOUSEMOTION:
                if (ev.motion.which == SDL_TOUCH_MOUSEID) break;
                Pointer(PlatformEventKind::PointerMove, 0, static_cast<float>(ev.motion.x),
                        static_cast<float>(ev.motion.y), out);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // Only a landing finger gets a new id. A motion or lift of a finger not in the map
                // yields -1 and is dropped.
                const int id =
                    FingerPointer(static_cast<long long>(ev.tfinger.fingerId), ev.type == SDL_FINGERDOWN);
                if (id < 0) break;
                int w = 0, h = 0;
                SDL_GetWindowSize(window_, &w, &h);
                const PlatformEventKind kind = ev.type == SDL_FINGERDOWN ? PlatformEventKind::PointerDown
                                               : ev.type == SDL_FINGERUP ? PlatformEventKind::PointerUp
                                                                         : PlatformEventKind::PointerMove;
                // SDL gives finger positions as fractions of the window, so 0.5 across a window
                // 540 wide becomes 270, the unit Pointer expects.
                Pointer(kind, id, ev.tfinger.x * static_cast<float>(w), ev.tfinger.y * static_cast<float>(h),
                        out);
                // Done even if Pointer dropped the events, since a press on the bars also took an
                // id that has to be freed.
                if (ev.type == SDL_FINGERUP) fingers_.erase(static_cast<long long>(ev.tfinger.fingerId));
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                const bool toggle = ev.key.keysym.sym == SDLK_F11 ||
                                    (ev.key.keysym.sym == SDLK_RETURN && (ev.key.keysym.mod & KMOD_ALT) != 0);
                if (toggle) {
                    // Acts on the first key-down only, or holding the key would flip the mode back
                    // and forth. The release and the repeats are swallowed as well, so Alt+Enter
                    // does not also reach the game as Enter.
                    if (ev.type == SDL_KEYDOWN && !ev.key.repeat) SetFullscreen(!fullscreen());
                    break;
                }
                const Key key = KeyOf(ev.key.keysym.sym);
                if (key == Key::Unknown) break;
                // Held keys repeat only where repeating means something: deleting typed text.
                if (ev.key.repeat && key != Key::Backspace) break;
                PlatformEvent e;
                e.kind = ev.type == SDL_KEYDOWN ? PlatformEventKind::KeyDown : PlatformEventKind::KeyUp;
                e.key = key;
                out.push_back(std::move(e));
                break;
            }
            case SDL_TEXTINPUT: {
                PlatformEvent e;
                e.kind = PlatformEventKind::TextInput;
                // Typed characters come as UTF-8 text apart from the key events, so Backspace and
                // Enter have to be handled as keys.
                e.text = ev.text.text;
                out.push_back(std::move(e));
                break;
            }
            default:
                break;
        }
    }
}

// Draws a list into the back buffer without showing it; Present and SaveScreenshot do that
// themselves. With no output area, as may happen with a minimized window, nothing is drawn.
void SdlBackend::Draw(const engine::DrawList& list) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return;
    painter_->Begin(Letterbox::Fit(static_cast<float>(w), static_cast<float>(h)), w, h, list.clearColor);
    const auto& cmds = list.Commands();
    // A list already in order is drawn directly, which saves building and sorting the index
    // vector.
    if (std::is_sorted(cmds.begin(), cmds.end(), DrawOrderLess)) {
        for (const auto& cmd : cmds) painter_->Draw(list, cmd);
    } else {
        std::vector<std::size_t> order(cmds.size());
        std::iota(order.begin(), order.end(), std::size_t{0});
        // Sorts indices because the list is const. Commands with (group, order) of (1,0), (0,5),
        // (0,2) are drawn as 2, 1, 0, and equal ones keep their place, so later ones still cover
        // earlier ones.
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return DrawOrderLess(cmds[a], cmds[b]); });
        for (std::size_t i : order) painter_->Draw(list, cmds[i]);
    }
    painter_->End();
}

void SdlBackend::Present(const engine::DrawList& list) {
    Draw(list);
    SDL_RenderPresent(renderer_);
    // Copied because SaveScreenshot needs the commands after the caller's list may have changed.
    lastList_ = list;
}

bool SdlBackend::SaveScreenshot(const std::string& pngPath) {
    // The presented buffer may be gone after a swap, so the last frame is drawn again and read
    // back before it is shown.
    Draw(lastList_);
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) {
        platform::LogError(std::string("SdlBackend: screenshot failed: ") + SDL_GetError());
        return false;
    }
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!shot) {
        platform::LogError(std::string("SdlBackend: screenshot failed: ") + SDL_GetError());
        return false;
    }
    // Has to run before SDL_RenderPresent, after which the contents of the back buffer are
    // undefined.
    bool ok =
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0;
    // Fetched at once, as later SDL calls may replace the message.
    std::string error = ok ? std::string() : SDL_GetError();
    if (ok) {
        // Whatever the window's alpha holds, the picture is opaque.
        SDL_Surface* opaque = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGB24, 0);
        // The null check comes first so that a failed conversion is never handed to the PNG
        // writer. IMG_GetError reads SDL's own error text, so it covers both failures.
        ok = opaque && IMG_SavePNG(opaque, pngPath.c_str()) == 0;
        if (!ok) error = IMG_GetError();
        if (opaque) SDL_FreeSurface(opaque);
    }
    SDL_FreeSurface(shot);
    // Shows the redrawn frame even when reading or saving failed.
    SDL_RenderPresent(renderer_);
    if (!ok) platform::LogError("SdlBackend: cannot write screenshot " + pngPath + ": " + error);
    return ok;
}

// The audio calls need no null check, because Create makes the mixer even when sound is off.
int SdlBackend::LoadClip(std::string_view path) {
    return mixer_->LoadClip(path);
}
// Pitch is ignored here; the mixer is passed only clip, volume and loop.
int SdlBackend::Play(int clip, float volume, bool loop, float /*pitch*/) {
    return mixer_->Play(clip, volume, loop);
}
void SdlBackend::Stop(int voice) {
    mixer_->Stop(voice);
}
void SdlBackend::SetVolume(int voice, float volume) {
    mixer_->SetVolume(voice, volume);
}
bool SdlBackend::IsPlaying(int voice) const {
    return mixer_->IsPlaying(voice);
}
// Losing focus does not lead here by itself: HandleWindowEvent only queues a Pause event.
void SdlBackend::PauseAll(bool paused) {
    mixer_->PauseAll(paused);
}
float SdlBackend::ClipLength(int clip) const {
    return mixer_->ClipLength(clip);
}
bool SdlBackend::audioOpen() const {
    return mixer_->open();
}

}  // namespace render
