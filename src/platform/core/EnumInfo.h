#pragma once
// Names of an enumeration's values, so that scene files and reports can write enumerations by name.
// Declare an enumeration with STAIRBLADE_ENUM (namespace scope) or STAIRBLADE_NESTED_ENUM (inside a
// class); values count from 0 unless written out ("Up = 0, Down = 1").
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class EnumInfo {
  public:
    EnumInfo(std::string typeName, std::string_view declaration);

    const std::string& TypeName() const { return typeName_; }
    // The name of `value`, or its decimal digits when no name has that value.
    std::string NameOf(int value) const;
    // Finds the value named `name`; false when there is none.
    bool ValueOf(std::string_view name, int& value) const;
    // Every name, in declaration order, joined by ", " (for error messages).
    std::string AllNames() const;

  private:
    std::string typeName_;
    std::vector<std::pair<int, std::string>> entries_;
};

#define STAIRBLADE_ENUM(Name, ...)                       \
    enum class Name : int { __VA_ARGS__ };               \
    inline const EnumInfo& EnumInfoOf(Name) {            \
        static const EnumInfo info(#Name, #__VA_ARGS__); \
        return info;                                     \
    }

#define STAIRBLADE_NESTED_ENUM(Name, ...)                \
    enum class Name : int { __VA_ARGS__ };               \
    friend const EnumInfo& EnumInfoOf(Name) {            \
        static const EnumInfo info(#Name, #__VA_ARGS__); \
        return info;                                     \
    }
