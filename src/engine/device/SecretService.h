#pragma once
// The desktop's Secret Service (GNOME Keyring, KWallet) over D-Bus, through libsecret loaded at run time:
// a program that never asks does not map it (the headless boot stays small), and a machine without it
// simply has no keyring. Every call is a synchronous D-Bus round trip; one thread at a time.

#include <string>
#include <string_view>

namespace Engine {

class SecretService {
public:
    enum class Status {
        Ok,
        NotFound,     // the keyring answered and holds no such item
        Locked,       // the keyring that would hold it is locked
        Unavailable,  // no session bus, no libsecret, or no keyring on the bus
        Failed,       // the keyring refused the request
    };

    struct Result {
        Status status = Status::Unavailable;
        std::string secret;  // Find only: the stored text
        std::string error;   // why, when not Ok (never holds the secret)
    };

    // True when the session names a bus to ask. No bus is ever started on the program's behalf.
    static bool SessionBusPresent();

    // Stores the text in the default keyring under `id`, replacing an item with the same id. Never asks the
    // player anything: a locked or missing default keyring is Locked or Unavailable.
    static Result Store(std::string_view id, std::string_view label, std::string_view secret);
    // The text stored under `id`. A locked keyring is unlocked through the desktop's own prompt when a
    // display is there to show it.
    static Result Find(std::string_view id);
    // Removes the item (tests and tools).
    static Result Remove(std::string_view id);

    static const char* StatusName(Status status);
};

}  // namespace Engine
