#include "platform/content/SettingsFile.h"

#include <fstream>
#include <iomanip>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/content/ContentError.h"

namespace engine {

// A JSON value, kept alive with the document it belongs to.
struct SettingsFile::Section::Node {
    std::shared_ptr<const nlohmann::json> document;
    const nlohmann::json* value;
};

namespace {
std::string decimal(double d) {
    std::ostringstream out;
    out << std::setprecision(10) << d;
    return out.str();
}
}  // namespace

SettingsFile::Section SettingsFile::Open(const std::string& file) {
    std::ifstream in(file);
    if (!in) throw ContentError(file + ": cannot be read");
    auto doc = std::make_shared<nlohmann::json>();
    try {
        *doc = nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& e) {
        throw ContentError(file + ": not valid JSON: " + e.what());
    }
    if (!doc->is_object()) throw ContentError(file + ": must hold one JSON object");
    auto node = std::make_shared<Section::Node>(Section::Node{doc, doc.get()});
    return Section(file, "", node);
}

SettingsFile::Section::Section(std::string file, std::string name, std::shared_ptr<const Node> node)
    : file_(std::move(file)), name_(std::move(name)), node_(std::move(node)) {}

void SettingsFile::Section::fail(const std::string& key, const std::string& what) const {
    std::string field = name_.empty() ? key : key.empty() ? name_ : name_ + "." + key;
    throw ContentError::at(file_, "", field, what);
}

SettingsFile::Section::Node SettingsFile::Section::get(const std::string& key) {
    read_.insert(key);
    auto it = node_->value->find(key);
    if (it == node_->value->end()) fail(key, "missing");
    return {node_->document, &*it};
}

std::string SettingsFile::Section::text(const std::string& key) {
    const Node n = get(key);
    const nlohmann::json& v = *n.value;
    if (!v.is_string() || v.get<std::string>().empty()) fail(key, "must be a non-empty text");
    return v.get<std::string>();
}

double SettingsFile::Section::number(const std::string& key, double min, double max) {
    const Node n = get(key);
    const nlohmann::json& v = *n.value;
    if (!v.is_number()) fail(key, "must be a number");
    double d = v.get<double>();
    if (d < min || d > max) fail(key, "must be from " + decimal(min) + " to " + decimal(max));
    return d;
}

bool SettingsFile::Section::boolean(const std::string& key) {
    const Node n = get(key);
    const nlohmann::json& v = *n.value;
    if (!v.is_boolean()) fail(key, "must be true or false");
    return v.get<bool>();
}

SettingsFile::Section SettingsFile::Section::section(const std::string& key) {
    const Node n = get(key);
    std::string name = name_.empty() ? key : name_ + "." + key;
    if (!n.value->is_object()) Section(file_, name, node_).fail("", "must be an object");
    return Section(file_, name, std::make_shared<Node>(n));
}

void SettingsFile::Section::checkNoOthers() const {
    for (auto& [key, value] : node_->value->items())
        if (!read_.count(key)) fail(key, "is not a known field");
}

void SettingsFile::Section::allowOnly(std::initializer_list<const char*> keys) const {
    for (auto& [key, value] : node_->value->items()) {
        bool known = false;
        for (const char* k : keys) known = known || key == k;
        if (!known) fail(key, "is not a known field");
    }
}

}  // namespace engine
