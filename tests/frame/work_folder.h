/*
 * Creates a uniquely named directory, makes it the process's current one and undoes both when the
 * object is destroyed. The static helpers write and read whole files in binary mode; a relative
 * path given to them resolves against the current directory, so it lands in the folder while that
 * stays current.
 */
#pragma once
// A fresh working folder for one test: created under the system's temporary folder, made current,
// and removed (with the old current folder restored) at the end.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

class WorkFolder {
 public:
  WorkFolder() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "vortan_work_XXXXXX").string();
    // mkdtemp replaces the six X's in place, hence the writable buffer; only afterwards does tmpl
    // hold the real name.
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp");
    path_ = tmpl;
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
  }
  ~WorkFolder() {
    std::error_code ec;
    // Leave the folder before deleting it. The error_code overloads report failures without
    // throwing from the destructor.
    std::filesystem::current_path(old_, ec);
    std::filesystem::remove_all(path_, ec);
  }
  WorkFolder(const WorkFolder&) = delete;
  WorkFolder& operator=(const WorkFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }

  static void Write(const std::filesystem::path& p, const std::vector<uint8_t>& bytes) {
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
    std::ofstream f(p, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  static void Write(const std::filesystem::path& p, const std::string& text) {
    Write(p, std::vector<uint8_t>(text.begin(), text.end()));
  }
  static std::vector<uint8_t> Read(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  }

 private:
  std::filesystem::path path_;
  std::filesystem::path old_;
};
