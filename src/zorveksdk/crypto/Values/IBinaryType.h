#pragma once
// A value that smart contracts exchange, with its type and a JSON form.

#include "zorveksdk/crypto/Values/TypeValue.h"
#include "zorveksdk/provider/Helper/JsonSerializerWrapper.h"

#include <string>
#include <typeinfo>

namespace zorveksdk::crypto::Values {

class IBinaryType {
public:
    virtual ~IBinaryType() = default;

    virtual const TypeValue& Type() const = 0;
    virtual std::string ToJson() const = 0;

    // The value itself as T; std::bad_cast when it is not a T.
    template <class T>
    const T& ValueOf() const {
        if (auto* value = dynamic_cast<const T*>(this)) {
            return *value;
        }
        throw std::bad_cast();
    }

    // ToJson() read back as a T.
    template <class T>
    T ToObject() const {
        return provider::Helper::JsonSerializerWrapper::Deserialize<T>(ToJson());
    }
};

}  // namespace zorveksdk::crypto::Values
