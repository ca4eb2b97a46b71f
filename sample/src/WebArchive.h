// The web page's files, read from the zip archive compiled into the program.
#pragma once

#include <optional>
#include <string>

struct zip;
struct zip_source;

// The web archive compiled into the program.
extern "C" const unsigned char web_web_zip[];
extern "C" const unsigned int web_web_zip_size;

class WebArchive {
public:
    struct File {
        std::string name;  // the archive's name of it, which tells its type
        std::string bytes;
    };

    WebArchive() = default;
    ~WebArchive() { Close(); }
    WebArchive(const WebArchive&) = delete;
    WebArchive& operator=(const WebArchive&) = delete;

    // Opens the archive unless it is open. False, logged, when libzip cannot
    // read it.
    bool Open();
    // Lets go of the archive; Open opens it again.
    void Close();

    // The file a request path names: "/x" is "x", a path ending in "/" (or
    // "/" alone) its "index.html", and a name not found as such is tried as
    // a folder with its "index.html". Nothing for a path that does not start
    // with "/", a name not in the archive, or one that cannot be read whole.
    // The archive must be open.
    std::optional<File> Find(const std::string& path) const;

private:
    zip* m_archive = nullptr;
    zip_source* m_source = nullptr;
};
