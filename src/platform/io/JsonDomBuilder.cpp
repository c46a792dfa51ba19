/*
 * Tracks the open arrays and objects on a stack while the parser's events arrive, and records why
 * a parse stopped. A key waits in `key_` until its value is appended.
 */
#include "platform/io/JsonDomBuilder.h"

JsonDomBuilder::JsonDomBuilder(Json& root, JsonText::Duplicates duplicates)
    : root_(root), refuseDuplicates_(duplicates == JsonText::Duplicates::REFUSE) {}

bool JsonDomBuilder::key(std::string& name) {
    // The name is copied into the set, as it is moved away below.
    if (refuseDuplicates_ && !open_.back().keys.insert(name).second) {
        duplicate_ = name;
        hasDuplicate_ = true;
        return false;
    }
    key_ = std::move(name);
    return true;
}

bool JsonDomBuilder::parse_error(std::size_t position, const std::string&,
                                 const nlohmann::json::exception& e) {
    errorOffset_ = position > 0 ? position - 1 : 0;
    syntaxError_ = e.what();
    outOfRange_ = e.id == 406;
    return false;
}

bool JsonDomBuilder::Open(Json&& empty) {
    if (open_.size() >= JsonText::kMaxDepth) {
        tooDeep_ = true;
        return false;
    }
    // Append runs before the push, so it still sees the parent as innermost.
    open_.push_back({Append(std::move(empty)), {}});
    return true;
}

bool JsonDomBuilder::Close() {
    open_.pop_back();
    return true;
}
