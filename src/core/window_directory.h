// How one feature asks for another's window without knowing it.
#pragma once

#include <any>
#include <functional>
#include <typeindex>
#include <unordered_map>

namespace korvel {

/// A request is a small struct in "core/requests/" that holds the window's arguments and names its `Result`.
/// The program provides each at start-up; a command is shown only when its request is on offer.
/// The window opens over whichever window is active.
class WindowDirectory {
public:
    template <class Request>
    using Opener = std::function<typename Request::Result(const Request&)>;

    template <class Request>
    void Provide(Opener<Request> opener) {
        openers_[typeid(Request)] = std::move(opener);
    }

    template <class Request>
    bool Offers() const {
        return openers_.contains(typeid(Request));
    }

    template <class Request>
    typename Request::Result Open(const Request& request) const {
        return std::any_cast<const Opener<Request>&>(openers_.at(typeid(Request)))(request);
    }

private:
    std::unordered_map<std::type_index, std::any> openers_;
};

}  // namespace korvel
