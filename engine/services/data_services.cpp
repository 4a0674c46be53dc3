// SPDX-License-Identifier: MIT
#include "engine/services/data_services.hpp"

#include "engine/core/log.hpp"

namespace engine {

namespace {
// Connects a Runtime's data directory to the key-value store and the analytics client. Both take
// their path from this helper, which gives an empty path when there is no directory, and that
// empty path keeps them off the disk.
std::filesystem::path in_data_dir(const Runtime& runtime, const char* file) {
    const std::string& dir = runtime.data_dir();
    return dir.empty() ? std::filesystem::path() : std::filesystem::path(dir) / file;
}
} // namespace

KeyValueStoreService::~KeyValueStoreService() {
    // A store that no one opened stays null here and is not created just to be saved.
    if (m_store && m_store->dirty() && !m_store->file().empty()) m_store->save();
}

KeyValueStore& KeyValueStoreService::store() {
    if (!m_store) {
        m_store =
            std::make_unique<KeyValueStore>(in_data_dir(runtime(), KeyValueStore::k_file_name));
    }
    return *m_store;
}

bool KeyValueStoreService::save() {
    KeyValueStore& s = store();
    if (s.file().empty()) {
        log_warning("key-value store: no data directory, the values are kept for this run only");
        return false;
    }
    // The result is the store's own, so a failed write leaves it dirty.
    return s.save();
}

AnalyticsService::AnalyticsService(Runtime& runtime)
    : Module(runtime), m_client(in_data_dir(runtime, AnalyticsClient::k_file_name),
                                [&runtime](const nlohmann::json& event) { runtime.emit(event); }) {}

ONESCREEN_MODULE(KeyValueStoreService);
ONESCREEN_MODULE(AnalyticsService);

} // namespace engine
