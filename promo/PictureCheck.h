#pragma once
// The catalogue's pictures checked the way the screen will use them: each file decoded whole (a header that
// reads is not a picture that loads), then resampled once to at most twice the design units it is drawn at, so
// a picture a server made enormous costs what a sensible one does. Plain work over files and sizes: it runs off
// the frame loop's thread.
#include "engine/Geometry.h"
#include "engine/Image.h"

#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

class PictureCheck {
public:
    // What the kept pixels of a whole catalogue may take together (a dozen icons drawn large at twice the
    // design size fit easily); past it every picture is kept smaller alike.
    static constexpr size_t kBudgetBytes = size_t(24) << 20;
    // Pixels kept a design unit: the sharper picture set's density.
    static constexpr float kDensity = 2.0f;

    struct Result {
        bool loads = false;
        int width = 0, height = 0; // the picture's own size, which the layout is made from
        engine::Image kept;        // its pixels at the size kept (a side never larger than its own)
    };

    // The background first (it is stretched over the whole screen and scales every other picture by
    // min(screen / its size), as the screen lays them out), then the rest in any order. Stops early, leaving
    // the rest not loaded, once stop is set.
    static std::vector<Result> run(const std::vector<std::string>& paths, engine::Size screen,
                                   const std::atomic<bool>* stop = nullptr);

    // The size kept for a picture of its own size drawn over drawn design units (each side at most
    // kDensity times the drawn one, the drawn size first fitted inside the screen).
    static void keptSize(int width, int height, engine::Size drawn, engine::Size screen, int& keptWidth,
                         int& keptHeight);
};
