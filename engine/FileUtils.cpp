/*
 * Finds and reads the game's assets and keeps its saved files. Relative names mean two things:
 * reads and existence checks look them up in the asset source, while writes, renames and removals
 * place them under the writable folder, so a save is read back by its absolute path. Relative
 * names pass isSafeRelativeName first, and absolute paths are used as given. Saves go to a
 * temporary file that is synced and then renamed over the target, so an interrupted save leaves
 * the old contents in place. What such a save leaves behind is cleared by
 * removeStaleTemporaryFiles at start.
 */
#include "engine/FileUtils.h"

#include "engine/KillPoint.h"
#include "engine/Log.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace fs = std::filesystem;

namespace {

// An empty folder stays empty: adding a slash would turn it into the root.
std::string withSlash(std::string folder)
{
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

// A relative value in either variable is passed over, since it would move the saves with the
// current directory. The temporary folder is the last resort.
std::string defaultWritablePath()
{
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/')
        return withSlash(xdg) + "spider/";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return withSlash(home) + ".local/share/spider/";
    std::error_code ec;
    return withSlash(fs::temp_directory_path(ec).string()) + "spider/";
}

bool isAbsolute(const std::string& path) { return !path.empty() && path[0] == '/'; }

// stat follows links, so a link to a regular file counts, while folders, pipes and devices do not.
bool isRegularFile(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// "/a/b" gives "/a", "/b" gives "/", and a bare "b" gives ".", so the result can always be opened
// as a folder.
std::string folderOf(const std::string& path)
{
    auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// write may take fewer bytes than offered, so the loop goes on from where it stopped, and a call
// interrupted by a signal is repeated. On false, errno still holds the cause for the caller to
// read.
bool writeAll(int fd, const std::string& contents)
{
    const char* data = contents.data();
    size_t left = contents.size();
    while (left > 0) {
        ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// The rename is only durable once the folder's entry is on disk too.
void syncFolder(const std::string& folder)
{
    // Done as far as possible: by now the rename has succeeded, so a failure here is not reported.
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

FileUtils& FileUtils::getInstance()
{
    static FileUtils instance;
    return instance;
}

FileUtils::FileUtils()
    : m_folders(std::make_unique<FolderAssetSource>())
    , m_writablePath(defaultWritablePath())
{
}

namespace {

// Fixes a relative folder to the directory current at this call, so a later change of directory
// does not move the search.
std::string absoluteFolder(const std::string& folder)
{
    if (folder.empty() || isAbsolute(folder))
        return folder;
    std::error_code ec;
    return (fs::current_path(ec) / folder).lexically_normal().string();
}

} // namespace

void FileUtils::setSearchPaths(std::vector<std::string> folders)
{
    for (auto& folder : folders)
        folder = absoluteFolder(folder);
    m_folders->setFolders(std::move(folders));
}

void FileUtils::addSearchPathFront(const std::string& folder)
{
    std::vector<std::string> folders = m_folders->folders();
    folders.insert(folders.begin(), absoluteFolder(folder));
    m_folders->setFolders(std::move(folders));
}

bool FileUtils::isSafeRelativeName(const std::string& name)
{
    if (name.empty() || name[0] == '/' || name.find('\\') != std::string::npos
        || name.find('\0') != std::string::npos)
        return false;
    size_t start = 0;
    // The bound is <= so that a trailing slash is caught: for "card/" the second round starts at
    // 5, the name's size, finds an empty segment and refuses the name. "a//b" fails in the same
    // way.
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos)
            end = name.size();
        std::string_view segment(name.data() + start, end - start);
        if (segment.empty() || segment == "." || segment == "..")
            return false;
        start = end + 1;
    }
    return true;
}

bool FileUtils::isSafeFileName(const std::string& name)
{
    return isSafeRelativeName(name) && name.find('/') == std::string::npos;
}

std::string FileUtils::fullPathForFilename(const std::string& name) const
{
    if (name.empty())
        return {};
    // An absolute path skips the search and the name check; it only has to be a regular file.
    if (isAbsolute(name))
        return isRegularFile(name) ? name : std::string();
    if (!isSafeRelativeName(name)) {
        logf("refused asset name %s", name.c_str());
        return {};
    }
    return assets().locate(name);
}

void FileUtils::setWritablePath(const std::string& folder)
{
    std::string path = folder;
    if (!isAbsolute(path)) {
        std::error_code ec;
        path = (fs::current_path(ec) / path).string();
    }
    m_writablePath = withSlash(path);
}

std::string FileUtils::getWritablePath() const
{
    // The folder is made on demand at each call. If that fails the path is still returned, and the
    // caller's own file operation then reports the error.
    std::error_code ec;
    fs::create_directories(m_writablePath, ec);
    if (ec)
        logf("cannot create writable directory %s: %s", m_writablePath.c_str(), ec.message().c_str());
    return m_writablePath;
}

// An empty result means the name was refused; each caller must check for it before touching the
// disk.
std::string FileUtils::resolveWritable(const std::string& path) const
{
    if (isAbsolute(path))
        return path;
    if (!isSafeRelativeName(path)) {
        logf("refused file name %s", path.c_str());
        return {};
    }
    return getWritablePath() + path;
}

bool FileUtils::isFileExist(const std::string& path) const
{
    if (isAbsolute(path))
        return isRegularFile(path);
    return !fullPathForFilename(path).empty();
}

bool FileUtils::removeFile(const std::string& path)
{
    std::string full = resolveWritable(path);
    if (full.empty())
        return false;
    if (::unlink(full.c_str()) != 0) {
        // A file that is already gone is not worth a log line, but the result is still false
        // because nothing was removed.
        if (errno != ENOENT)
            logf("cannot remove %s: %s", full.c_str(), std::strerror(errno));
        return false;
    }
    return true;
}

std::optional<std::string> FileUtils::getStringFromFile(const std::string& path) const
{
    if (isAbsolute(path))
        return readDiskFile(path);
    std::string located = fullPathForFilename(path);
    if (located.empty()) {
        logf("cannot read %s: no such file", path.c_str());
        return std::nullopt;
    }
    return assets().read(located);
}

std::optional<std::string> FileUtils::readDiskFile(const std::string& full)
{
    // Checked before opening, because opening a pipe for reading would wait until something writes
    // to it.
    if (!isRegularFile(full)) {
        logf("cannot read %s: no such file", full.c_str());
        return std::nullopt;
    }
    FILE* file = std::fopen(full.c_str(), "rb");
    if (!file) {
        logf("cannot read %s: %s", full.c_str(), std::strerror(errno));
        return std::nullopt;
    }
    std::string contents;
    char buffer[65536];
    size_t n;
    bool tooLarge = false;
    while (!tooLarge && (n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        contents.append(buffer, n);
        // Checked after each block, so an oversized file costs at most one 64 KB block beyond the
        // limit. A file of exactly kMaxFileBytes is accepted.
        tooLarge = contents.size() > kMaxFileBytes;
    }
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (tooLarge) {
        logf("cannot read %s: larger than %zu bytes", full.c_str(), kMaxFileBytes);
        return std::nullopt;
    }
    if (failed) {
        logf("cannot read %s: read error", full.c_str());
        return std::nullopt;
    }
    return contents;
}

// Makes sure no folder stands where a file is about to be renamed to, since a rename cannot put a
// file over a folder. True means the way is free, also when nothing or a plain file is there.
bool FileUtils::clearWay(const std::string& path)
{
    std::error_code error;
    // symlink_status looks at the link itself: a link to a folder is no obstacle, because the
    // rename replaces the link.
    if (!fs::is_directory(fs::symlink_status(path, error)))
        return true;
    // remove deletes a folder only when it is empty; one with contents fails here and is moved
    // aside below.
    if (fs::remove(path, error)) {
        logf("an empty folder stood at %s, where a save goes; removed", path.c_str());
        return true;
    }
    // Tries "x.corrupt", then "x.corrupt1" to "x.corrupt9", skipping names in use so that nothing
    // kept earlier is overwritten.
    for (int n = 0; n < 10; ++n) {
        const std::string aside = path + ".corrupt" + (n ? std::to_string(n) : "");
        if (fs::exists(fs::symlink_status(aside, error)))
            continue;
        fs::rename(path, aside, error);
        if (!error) {
            logf("a folder stood at %s, where a save goes; kept as %s", path.c_str(), aside.c_str());
            return true;
        }
    }
    // Saves to a blocked path may be tried again and again, so each path is logged once per run.
    // The lock lets several threads save at the same time.
    static std::mutex lock;
    static std::set<std::string> told;
    std::lock_guard<std::mutex> hold(lock);
    if (told.insert(path).second)
        logf("a folder at %s stops the saves that go there: %s", path.c_str(),
            error ? error.message().c_str() : "every name to keep it aside is taken");
    return false;
}

bool FileUtils::writeStringToFile(const std::string& contents, const std::string& path)
{
    std::string full = resolveWritable(path);
    if (full.empty() || !clearWay(full))
        return false;
    // The same limit as in readDiskFile, so a file written here is not refused for its size when
    // it is read back.
    if (contents.size() > kMaxFileBytes) {
        logf("cannot write %s: %zu bytes is over the %zu a file may hold", full.c_str(), contents.size(),
            kMaxFileBytes);
        return false;
    }
    std::string folder = folderOf(full);

    // A unique name in the same folder, so the rename stays on one file system.
    static std::atomic<unsigned> counter { 0 };
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        // For "save" in process 1234 this gives "save.tmp1234.0", then ".1" and so on.
        // temporaryFileOwner parses this form, so the two must change together. O_EXCL refuses a
        // name already in use, and the next number is tried.
        temp = full + ".tmp" + std::to_string(::getpid()) + "." + std::to_string(counter++);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        logf("cannot write %s: %s", full.c_str(), std::strerror(errno));
        return false;
    }

    const char* failure = nullptr;
    int error = 0;
    if (!writeAll(fd, contents)) {
        failure = "write";
        // errno is saved at once, because the close and unlink that follow may overwrite it.
        error = errno;
    } else {
        KillPoint::reach(); // a half-done temporary file is left behind
        // The contents must reach the disk before the rename; otherwise a power cut could leave
        // the final name on an incomplete file.
        if (::fsync(fd) != 0) {
            failure = "fsync";
            error = errno;
        }
    }
    // The descriptor is closed on the failure path too, but an earlier error is kept as the one to
    // report.
    if (::close(fd) != 0 && !failure) {
        failure = "close";
        error = errno;
    }
    if (!failure)
        KillPoint::reach(); // written, not yet in place
    // The rename swaps the new file in as one step, so a reader finds either the old contents or
    // the new, never a mixture.
    if (!failure && ::rename(temp.c_str(), full.c_str()) != 0) {
        failure = "rename";
        error = errno;
    }
    if (failure) {
        ::unlink(temp.c_str());
        logf("cannot write %s (%s): %s", full.c_str(), failure, std::strerror(error));
        return false;
    }
    KillPoint::reach(); // in place, the folder not yet synced
    syncFolder(folder);
    return true;
}

bool FileUtils::renameFile(const std::string& from, const std::string& to)
{
    std::string source = resolveWritable(from);
    std::string target = resolveWritable(to);
    if (source.empty() || target.empty() || !clearWay(target))
        return false;
    if (::rename(source.c_str(), target.c_str()) != 0) {
        // A missing source is an ordinary false without a log line.
        if (errno != ENOENT)
            logf("cannot rename %s to %s: %s", source.c_str(), target.c_str(), std::strerror(errno));
        return false;
    }
    KillPoint::reach();
    syncFolder(folderOf(target));
    return true;
}

namespace {

// The pid of "<name>.tmp<pid>.<n>", or 0 when the name is not one of our temporary files.
pid_t temporaryFileOwner(const std::string& name)
{
    // For "save.tmp1234.7" the last dot must be followed by digits alone ("7"), and the text
    // between ".tmp" and that dot ("1234") is the pid.
    size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot + 1 == name.size()
        || name.find_first_not_of("0123456789", dot + 1) != std::string::npos)
        return 0;
    size_t tmp = name.rfind(".tmp", dot);
    if (tmp == std::string::npos || tmp == 0)
        return 0;
    std::string_view digits(name.data() + tmp + 4, dot - tmp - 4);
    // Nine digits at most keep the number within a 32-bit pid; longer ones count as not ours.
    if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string_view::npos)
        return 0;
    return static_cast<pid_t>(std::stol(std::string(digits)));
}

// Signal 0 delivers nothing and only tests whether the process exists; EPERM means it does but
// belongs to another user. The pid must be positive, as 0 and negative values address process
// groups.
bool processRuns(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

} // namespace

// Call it before this process saves anything: files carrying its own pid are taken for leftovers
// of an earlier process that had the same number, and are deleted.
int FileUtils::removeStaleTemporaryFiles()
{
    const std::string folder = getWritablePath();
    std::error_code ec;
    int removed = 0;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        pid_t owner = temporaryFileOwner(name);
        if (owner <= 0 || !it->is_regular_file(ec))
            continue;
        // This process has not written yet at start; another live one may be between its write and rename.
        if (owner != ::getpid() && processRuns(owner))
            continue;
        if (::unlink(it->path().c_str()) == 0)
            ++removed;
    }
    if (removed > 0)
        logf("removed %d stale temporary files from %s", removed, folder.c_str());
    return removed;
}

} // namespace engine
