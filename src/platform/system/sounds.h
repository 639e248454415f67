// The program's few sounds.
#pragma once

#include <QString>

namespace korvel {

class Sounds {
public:
    virtual ~Sounds() = default;
    virtual void Beep() = 0;
    /// A built-in sound by its name, or a WAV file by its path. One that cannot be played is silence.
    virtual void Play(const QString& sound) = 0;
};

}  // namespace korvel
