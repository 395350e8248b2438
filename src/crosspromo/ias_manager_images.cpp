// Loading a banner's picture: from memory when this manager has it at the feed's version,
// else from its cache file, else from the network (the file is then written for the next
// launch). And the cleanup of cache files nobody has used for 30 days.

#include <system_error>

#include "crosspromo/banner_cache.h"
#include "crosspromo/ias_manager_component.h"
#include "platform/app/application.h"
#include "platform/core/log.h"
#include "platform/web/web_address.h"

namespace bv {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kFilenameLine = "Filename: ";
constexpr std::string_view kFiletypeLine = "Filetype: ";
constexpr std::string_view kFullFilenameLine = "FullFilename: ";
constexpr std::string_view kLocalNameLine = "LocalName: ";
constexpr std::string_view kCacheWriteFailed = "Banner picture not cached: ";

}  // namespace

bool IAS_ManagerComponent::NeedToDownload(const std::string& URL, int TimeStamp) const {
    auto it = CachedURLs.find(URL);
    return it == CachedURLs.end() || it->second != TimeStamp;
}

void IAS_ManagerComponent::SetCachedTexture(const std::string& URL, int TimeStamp,
                                            std::shared_ptr<Texture> DLTexture) {
    CachedTextures[URL] = std::move(DLTexture);
    CachedURLs[URL] = TimeStamp;
}

fs::path IAS_ManagerComponent::CacheFolder() const {
    const fs::path data = Application::PersistentDataPath();
    return data.empty() ? fs::path() : data / kBannerCacheFolder;
}

Routine IAS_ManagerComponent::LoadBannerImage(std::string address,
                                              std::shared_ptr<const BannerFeed> feed, FeedList list,
                                              std::shared_ptr<ImageLoad> out) {
    const bool main = list == FeedList::Main;
    const BannerImageAddress parts = SplitImageAddress(address);
    if (!NeedToDownload(parts.key, parts.timestamp)) {
        out->texture = CachedTextures[parts.key];
        co_return;
    }
    const BannerCacheName name = CacheNameFor(parts.key, parts.timestamp);
    const fs::path folder = CacheFolder();
    const fs::path localName = folder.empty() ? fs::path() : folder / name.file;
    if (!main) {
        Log::Info(std::string(kFilenameLine) + name.stem);
        Log::Info(std::string(kFiletypeLine) + name.extension);
        Log::Info(std::string(kFullFilenameLine) + name.file);
        Log::Info(std::string(kLocalNameLine) + localName.string());
    }
    // A file that cannot be read is deleted and the picture fetched again; should the file
    // not go, the network is asked all the same rather than the file again.
    bool fileFailed = false;
    for (;;) {
        std::error_code ec;
        const bool fileExists = !localName.empty() && !fileFailed &&
                                fs::is_regular_file(fs::symlink_status(localName, ec));
        const bool NeedToRewrite = !(fileExists && UseCaching);
        WebRequestOptions options = ImageOptions;
        // Our own cache file, or a picture beside a feed that was itself a local file; a
        // picture a network feed names can only come from the network.
        options.fileRoot = !NeedToRewrite ? folder : feed->localFolder;
        // A version means nothing to a file: a local feed's pictures are read by their key.
        const bool localPicture = ParseWebAddress(parts.key).scheme == WebScheme::File;
        auto request = WebRequest::GetTexture(!NeedToRewrite ? FileUrl(localName)
                                              : localPicture ? parts.key
                                                             : address);
        request->SetOptions(options);
        co_await request;
        if (!request->Error().empty()) {
            if (NeedToRewrite) {
                // Nothing is written and nothing kept: the answer would be read back as
                // current on every later launch.
                co_return;
            }
            fs::remove(localName, ec);
            fileFailed = true;
            continue;
        }
        if (NeedToRewrite) {
            if (!localName.empty()) {
                const auto& bytes = request->Bytes();
                const std::string error = WriteCacheFile(
                    localName,
                    std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
                if (!error.empty())
                    Log::ErrorOnce(kCacheWriteFailed, std::string(kCacheWriteFailed) + error);
            }
        } else {
            // Read now: the cleanup must not take it for an unused file.
            fs::last_write_time(localName, fs::file_time_type::clock::now(), ec);
        }
        out->texture = request->Texture();
        SetCachedTexture(parts.key, parts.timestamp, out->texture);
        co_return;
    }
}

void IAS_ManagerComponent::CleanOldCacheData() {
    CacheCleanedThisSession = true;
    const fs::path folder = CacheFolder();
    if (folder.empty()) return;
    RemoveOldCacheFiles(folder, fs::file_time_type::clock::now());
}

}  // namespace bv
