#pragma once
// A shared library opened at its first use instead of with the program, so that a program that
// never needs it (most of them at start) does not load it: its calls are looked up by name into
// a table of function pointers, once.
//
//   struct Jpeg { decltype(&jpeg_read_header) read_header = nullptr; ... };
//   const Jpeg* jpeg = kd::openLibrary<Jpeg>({"libjpeg.so.62", "libjpeg.so"},
//       [](kd::LibraryCalls& lib, Jpeg& j) { return lib.find(j.read_header, "jpeg_read_header"); });

#include <dlfcn.h>

#include <initializer_list>

namespace kd {

class LibraryCalls {
public:
    explicit LibraryCalls(void* handle) : handle_(handle) {}
    // Points call at the library's function name; false when the library has none.
    template <class Function>
    bool find(Function& call, const char* name)
    {
        call = reinterpret_cast<Function>(dlsym(handle_, name));
        return call != nullptr;
    }

private:
    void* handle_;
};

// The first of names that opens (and stays open), with its calls filled in by fill, which answers
// whether it found them all; null when none opens or a call is missing. Called once for a table.
template <class Table, class Fill>
const Table* openLibrary(std::initializer_list<const char*> names, Fill fill)
{
    for (const char* name : names) {
        if (void* handle = dlopen(name, RTLD_NOW | RTLD_LOCAL)) {
            static Table table;
            LibraryCalls calls(handle);
            return fill(calls, table) ? &table : nullptr;
        }
    }
    return nullptr;
}

}  // namespace kd
