// The URL cache of the WebKitGTK engine: its caches of what it fetched, site
// by site and type by type, and its cookies, listed as cookie entries, which
// the cache cleaner leaves alone. What pages stored themselves (local and
// session storage, IndexedDB, service workers and their caches) and the HSTS
// list are not a cache: they are not listed, so clearing keeps them.
#include <webkit2/webkit2.h>

#include <string>
#include <vector>

#include "browser/engine/webkit/module/webkit_cache_store.h"
#include "browser/engine/webkit/module/webkit_context.h"

namespace browser::webkit {
namespace {

struct TypeName {
  WebKitWebsiteDataTypes type;
  const char* name;
};

// The web process's memory cache holds assets too, so it goes with the disk cache.
constexpr TypeName kTypes[] = {
    {WEBKIT_WEBSITE_DATA_MEMORY_CACHE, "memory-cache"},
    {WEBKIT_WEBSITE_DATA_DISK_CACHE, "disk-cache"},
    {WEBKIT_WEBSITE_DATA_OFFLINE_APPLICATION_CACHE, "offline-cache"},
    {WEBKIT_WEBSITE_DATA_COOKIES, "cookies"},
};

constexpr const char* kScheme = "webkit-data:";

WebKitWebsiteDataTypes AllTypes() {
  int all = 0;
  for (const TypeName& t : kTypes) all |= t.type;
  return static_cast<WebKitWebsiteDataTypes>(all);
}

// The manager answers asynchronously; the caller waits in a nested loop, as
// the platform's cache calls are synchronous.
struct Wait {
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  GList* records = nullptr;
  bool ok = false;
  ~Wait() { g_main_loop_unref(loop); }
};

GList* FetchRecords() {
  Wait wait;
  webkit_website_data_manager_fetch(
      SharedWebsiteDataManager(), AllTypes(), nullptr,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        auto* w = static_cast<Wait*>(data);
        w->records = webkit_website_data_manager_fetch_finish(WEBKIT_WEBSITE_DATA_MANAGER(source), result, nullptr);
        g_main_loop_quit(w->loop);
      },
      &wait);
  g_main_loop_run(wait.loop);
  return wait.records;
}

bool Remove(WebKitWebsiteDataTypes type, WebKitWebsiteData* record) {
  Wait wait;
  GList* list = g_list_append(nullptr, record);
  webkit_website_data_manager_remove(
      SharedWebsiteDataManager(), type, list, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        auto* w = static_cast<Wait*>(data);
        w->ok = webkit_website_data_manager_remove_finish(WEBKIT_WEBSITE_DATA_MANAGER(source), result, nullptr);
        g_main_loop_quit(w->loop);
      },
      &wait);
  g_main_loop_run(wait.loop);
  g_list_free(list);
  return wait.ok;
}

std::string EntryUrl(const TypeName& t, const char* site) { return std::string(kScheme) + t.name + "/" + site; }

}  // namespace

std::vector<inet::CacheEntry> WebKitCacheStore::Entries() {
  std::vector<inet::CacheEntry> entries;
  GList* records = FetchRecords();
  for (GList* l = records; l; l = l->next) {
    auto* record = static_cast<WebKitWebsiteData*>(l->data);
    const char* site = webkit_website_data_get_name(record);
    WebKitWebsiteDataTypes types = webkit_website_data_get_types(record);
    for (const TypeName& t : kTypes) {
      if (!(types & t.type)) continue;
      inet::CacheEntry e;
      e.url = EntryUrl(t, site ? site : "");
      e.type = t.type == WEBKIT_WEBSITE_DATA_COOKIES ? COOKIE_CACHE_ENTRY : NORMAL_CACHE_ENTRY;
      e.size = static_cast<DWORD>(webkit_website_data_get_size(record, t.type));
      entries.push_back(std::move(e));
    }
  }
  g_list_free_full(records, reinterpret_cast<GDestroyNotify>(webkit_website_data_unref));
  return entries;
}

bool WebKitCacheStore::Delete(const std::string& url) {
  if (url.rfind(kScheme, 0) != 0) return false;
  std::string rest = url.substr(std::char_traits<char>::length(kScheme));
  std::size_t slash = rest.find('/');
  if (slash == std::string::npos) return false;
  std::string typeName = rest.substr(0, slash);
  std::string site = rest.substr(slash + 1);
  const TypeName* type = nullptr;
  for (const TypeName& t : kTypes)
    if (typeName == t.name) type = &t;
  if (!type) return false;
  bool removed = false;
  GList* records = FetchRecords();
  for (GList* l = records; l && !removed; l = l->next) {
    auto* record = static_cast<WebKitWebsiteData*>(l->data);
    const char* name = webkit_website_data_get_name(record);
    if (site == (name ? name : "") && (webkit_website_data_get_types(record) & type->type))
      removed = Remove(type->type, record);
  }
  g_list_free_full(records, reinterpret_cast<GDestroyNotify>(webkit_website_data_unref));
  return removed;
}

}  // namespace browser::webkit
