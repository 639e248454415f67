/*
 * Plays sounds by name, trying the built-in resources before the local files, and stays silent
 * when there is no such file or no audio output.
 */
#include "platform/ui/speaker.h"

#include <QApplication>
#include <QAudioDevice>
#include <QFile>
#include <QMediaDevices>
#include <QSoundEffect>

#include "platform/system/paths.h"

namespace korvel {

void Speaker::Beep() {
    QApplication::beep();
}

void Speaker::Play(const QString& sound) {
    const QString builtIn = ":/sounds/" + sound.toLower();
    const QUrl source = QFile::exists(builtIn) ? QUrl("qrc" + builtIn) : QUrl::fromLocalFile(LocalPath(sound));
    if ((source.isLocalFile() && !QFile::exists(source.toLocalFile())) || QMediaDevices::audioOutputs().isEmpty())
        return;
    // One effect per name is kept under `effects_`, so a repeated sound reuses it.
    auto* effect = effects_.findChild<QSoundEffect*>(sound);
    if (!effect) {
        effect = new QSoundEffect(&effects_);
        effect->setObjectName(sound);
        effect->setSource(source);
    }
    effect->play();
}

}  // namespace korvel
