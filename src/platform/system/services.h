// Everything through which the program reaches the user and the machine. Tests put their own in.
#pragma once

namespace korvel {

class Clock;
class Launcher;
class MessageQueue;
class Progress;
class Prompts;
class Secrets;
class Settings;
class Sounds;

struct Services {
    Settings& settings;
    Secrets& secrets;
    Prompts& prompts;
    Progress& progress;
    Sounds& sounds;
    Clock& clock;
    Launcher& launcher;
    MessageQueue& messages;
};

}  // namespace korvel
