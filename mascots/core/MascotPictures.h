#pragma once
// The mascots' picture and sound files beside each program, as the asset generator writes them
// and the windows read them. An image list of prefix P and n pictures is "P1.png" ... "Pn.png".

namespace kd::mascots {

struct PictureList {
    const char* prefix;
    int count;
};

// The face-turning mascot, 105 x 105.
namespace fancy {
constexpr int kSize = 105;
constexpr PictureList kFaces{"face", 11};  // 0, 1 blink; 2..9 look around; 10 held
constexpr PictureList kToy1{"demio", 2};
constexpr PictureList kToy2{"bus", 3};
constexpr PictureList kToy3{"cube", 4};
constexpr int kHeldFrame = 10;
constexpr const char* kTrayIconFile = "fancy16.png";
constexpr const char* kAboutPictureFile = "fancy64.png";
}  // namespace fancy

// The walking mascot, 90 x 90.
namespace chaser {
constexpr int kSize = 90;
constexpr PictureList kWalk{"walk", 18};  // 4 x 4 steps, then held facing left and right
constexpr PictureList kIdle{"idle", 12};
constexpr PictureList kMouth{"mouth", 3};  // pacifier, candy, candy
constexpr const char* kTrayIconFile = "chaser16.png";
constexpr const char* kAboutPictureFile = "chaser64.png";
constexpr int kSoundCount = 8;  // "000.wav" ... "007.wav"
}  // namespace chaser

}  // namespace kd::mascots
