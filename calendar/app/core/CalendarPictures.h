#pragma once
// The calendar's pictures and sounds, beside the program; named here for the program and for the
// asset generator that draws them.

namespace kd::calapp {

constexpr int kPictureWidth = 240;   // every month picture, and the picture area
constexpr int kPictureHeight = 180;
constexpr const char* kMonthPicturePrefix = "month";  // month1.png ... month12.png
constexpr const char* kTrayIconFile = "tray.png";     // 32 x 32
constexpr const char* kAboutPictureFile = "about.png";  // 64 x 64
// The waves (HourlyCheck.h): "sound.wav" announces a plan, "ring.wav" is the time signal.

}  // namespace kd::calapp
