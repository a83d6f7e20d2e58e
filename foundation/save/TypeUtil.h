#pragma once
// Type helpers for game records built on configuration records. C++ has no runtime type
// walk, so only the copy the game needs is here: a derived game record made from the
// configuration record it extends (the box draw settings take their table record this way).

#include <concepts>
#include <type_traits>

namespace game {

class TypeUtil {
  public:
    // A default TChild whose TParent part is a copy of `parent`.
    template <class TParent, class TChild>
    requires std::derived_from<TChild, TParent> && std::default_initializable<TChild> &&
        std::is_copy_assignable_v<TParent>
    [[nodiscard]] static TChild CopyFromParent(const TParent& parent) {
        TChild child{};
        static_cast<TParent&>(child) = parent;
        return child;
    }
};

}  // namespace game
