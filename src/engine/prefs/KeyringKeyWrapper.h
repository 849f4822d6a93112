#pragma once
// The desktop's key keeping: the sealing key lives in the Secret Service keyring and the key file holds only
// the item's id ("secret-service:<id>"); where no keyring answers (headless, CI, a session without one) the
// key file holds the key itself, owner-only. A key file of the plain form moves into the keyring once one
// answers: the key is stored there and read back before the file is replaced, so nothing sealed is lost.

#include "engine/prefs/IKeyWrapper.h"

namespace Engine {

class KeyringKeyWrapper : public IKeyWrapper {
public:
    enum class NewKeys {
        InKeyring,  // new and plain keys go into the keyring when it answers (the windowed game)
        InFile,     // they stay in the file; keys already in the keyring are still read (brisko-headless)
    };

    explicit KeyringKeyWrapper(NewKeys newKeys) : _newKeys(newKeys) {}

    std::optional<std::vector<uint8_t>> Unwrap(const std::vector<uint8_t>& stored) override;
    std::vector<uint8_t> Wrap(const std::vector<uint8_t>& key) override;
    bool WantsRewrap(const std::vector<uint8_t>& stored) override;
    std::string Describe(const std::vector<uint8_t>& stored) const override;

private:
    NewKeys _newKeys;
};

}  // namespace Engine
