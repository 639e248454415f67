// The sounds that the user really hears.
#pragma once

#include <QObject>

#include "platform/system/sounds.h"

namespace korvel {

/// Built in are "Alert.wav", "InValid.wav" and "NewPipeGroup.wav". The sound system is first touched by the
/// first sound, and a sound never holds up typing.
class Speaker : public Sounds {
public:
    void Beep() override;
    void Play(const QString& sound) override;

private:
    QObject effects_;
};

}  // namespace korvel
