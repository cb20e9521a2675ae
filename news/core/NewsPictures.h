#pragma once
// The news ticker's pictures, drawn by the asset generator and read by the program from its
// folder: the same names on both sides.

namespace kd::news {

constexpr int kWindowSize = 350;  // the window and both character pictures are square

// The character reading the paper, mouth open, under the thought cloud the headlines scroll in.
constexpr const char* kTalkingPictureFile = "news_talk.png";
// The same character, mouth closed, without the cloud (quiet mode).
constexpr const char* kQuietPictureFile = "news_quiet.png";
constexpr const char* kTrayIconFile = "news_tray.png";    // 16 x 16
constexpr const char* kAboutPictureFile = "news_about.png"; // 64 x 64

// Where the headline page sits in the window: inside the cloud of the talking picture.
constexpr int kPageLeft = 45;
constexpr int kPageTop = 38;
constexpr int kPageWidth = 245;
constexpr int kPageHeight = 136;

}  // namespace kd::news
