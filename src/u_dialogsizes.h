// The standard sizes at which dialogs open unless the user resized them
// before (the stored "Dialog.<name>.Size" then wins).
#pragma once

#include <QSize>

namespace DialogSize
{
constexpr int Count = 8;

// Width and height in pixels. The largest is 1028 pixels wide, not 1024.
constexpr int Sizes[Count][2] = {
    {1028, 720}, {768, 720}, {768, 576}, {768, 408}, {576, 768}, {576, 576}, {408, 768}, {408, 408},
};

inline QSize Size(int index) { return QSize(Sizes[index][0], Sizes[index][1]); }

inline QSize S1028x720() { return Size(0); }
inline QSize S768x720() { return Size(1); }
inline QSize S768x576() { return Size(2); }
inline QSize S768x408() { return Size(3); }
inline QSize S576x768() { return Size(4); }
inline QSize S576x576() { return Size(5); }
inline QSize S408x768() { return Size(6); }
inline QSize S408x408() { return Size(7); }
}  // namespace DialogSize
