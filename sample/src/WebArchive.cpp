// The web page's files from the archive in the program.
#include "WebArchive.h"

#include <zip.h>

#include <memory>

#include "qv/osutil.h"

bool WebArchive::Open() {
    if (m_archive != nullptr) return true;
    zip_error_t error;
    zip_error_init(&error);
    // The 0 tells libzip not to free the buffer, which is a constant array in the program.
    m_source = zip_source_buffer_create(web_web_zip, web_web_zip_size, 0, &error);
    if (m_source == nullptr) {
        DbgText("QVWebServer: can't read the web archive: %s\n", zip_error_strerror(&error));
        // The message text belongs to the error object, so it is released only after logging.
        zip_error_fini(&error);
        return false;
    }
    m_archive = zip_open_from_source(m_source, ZIP_RDONLY, &error);
    if (m_archive == nullptr) {
        DbgText("QVWebServer: can't open the web archive: %s\n", zip_error_strerror(&error));
        // A failed open leaves the source with the caller, so it is freed here and cleared, or
        // Close would free it again.
        zip_source_free(m_source);
        m_source = nullptr;
        zip_error_fini(&error);
        return false;
    }
    zip_error_fini(&error);
    return true;
}

void WebArchive::Close() {
    if (m_archive != nullptr) {
        // The archive took the source over and frees it with itself.
        zip_discard(m_archive);
    } else if (m_source != nullptr) {
        zip_source_free(m_source);
    }
    // Cleared so that a second Close, such as the destructor's, does nothing and Open starts
    // afresh.
    m_archive = nullptr;
    m_source = nullptr;
}

std::optional<WebArchive::File> WebArchive::Find(const std::string& path) const {
    if (m_archive == nullptr || path.empty() || path[0] != '/') return std::nullopt;
    std::string name = path.substr(1);
    if (name.empty() || name.back() == '/') name += "index.html";
    zip_int64_t index = zip_name_locate(m_archive, name.c_str(), 0);
    if (index < 0) {
        // For example "/css" is first looked up as "css", then as "css/index.html".
        name += "/index.html";
        index = zip_name_locate(m_archive, name.c_str(), 0);
        if (index < 0) return std::nullopt;
    }
    zip_stat_t st;
    zip_stat_init(&st);
    // st.size means something only when libzip marks it valid, and it sets the buffer's length
    // below.
    if (zip_stat_index(m_archive, static_cast<zip_uint64_t>(index), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
        return std::nullopt;
    std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(
        zip_fopen_index(m_archive, static_cast<zip_uint64_t>(index), 0), zip_fclose);
    if (!file) return std::nullopt;
    // Carries the name finally matched, so a folder request yields its "index.html" name.
    File found{std::move(name), std::string(static_cast<std::size_t>(st.size), '\0')};
    zip_int64_t got = zip_fread(file.get(), found.bytes.data(), st.size);
    if (got < 0 || static_cast<zip_uint64_t>(got) != st.size) return std::nullopt;
    return found;
}
