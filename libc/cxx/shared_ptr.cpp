// make_shared's check, in code without RTTI, of whether a deleter is asked
// for by its tag type.
namespace std {

class type_info;

struct _Sp_make_shared_tag {
    static bool _S_eq(const type_info &ti) noexcept;
};

// Compares ti with the tag's real type_info, which only code compiled with
// RTTI has; programs for the OS have none (the headers compare the fake
// one themselves).
[[gnu::weak]] bool _Sp_make_shared_tag::_S_eq(const type_info &) noexcept { return false; }

}  // namespace std
