#pragma once

namespace engine {

// The size of the surface the game draws on, in pixels. Headless, it is whatever the front end or a
// test sets (a portrait phone by default), so screen-space maths has fixed answers.
class Screen {
public:
    static int width() { return Values().width; }
    static int height() { return Values().height; }
    static float dpi() { return Values().dpi; }
    static void SetResolution(int width, int height) {
        Values().width = width > 0 ? width : 1;
        Values().height = height > 0 ? height : 1;
    }
    static void SetDpi(float dpi) { Values().dpi = dpi > 0 ? dpi : 0; }

private:
    struct State {
        int width = 1080;
        int height = 1920;
        float dpi = 420;
    };
    static State& Values() {
        static State state;
        return state;
    }
};

}  // namespace engine
