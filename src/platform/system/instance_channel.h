// Keeps a program to one instance for each user, and lets a later start hand a text to that instance.
#pragma once

#include <QString>
#include <functional>
#include <memory>

namespace korvel {

class InstanceChannel {
public:
    /// `name` is a plain word, or the local path of the socket.
    explicit InstanceChannel(const QString& name);
    ~InstanceChannel();

    /// True when this is the first instance, which it stays for the channel's life. A killed one does not count.
    bool Claim();
    /// In the first instance: called from the event loop with each text, also those that came earlier.
    void Listen(std::function<void(const QString&)> handler);
    /// In a later instance. An empty text is delivered too. False when the first one cannot be reached.
    bool Send(const QString& text) const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace korvel
