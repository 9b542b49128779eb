#pragma once
// A test host: loads the real libBrenvo.so once per process. The host shares the platform
// layer with the library, so the test sees the library's windows, connection and settings.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/StandIn.h"
#include "platform/ui/testing/ScriptedDriver.h"

struct Biblioteca {
    void* handle = nullptr;
    void (*DBSync)(void*, void*, void*) = nullptr;
    void (*LibExit)() = nullptr;
    void (*executa_faturamento)(void*, unsigned char) = nullptr;

    static Biblioteca& get() {
        static Biblioteca b;
        return b;
    }

private:
    Biblioteca() {
        handle = dlopen(BRENVO_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
        if (!handle) throw std::runtime_error(dlerror());
        DBSync = reinterpret_cast<decltype(DBSync)>(dlsym(handle, "DBSync"));
        LibExit = reinterpret_cast<decltype(LibExit)>(dlsym(handle, "LibExit"));
        executa_faturamento = reinterpret_cast<decltype(executa_faturamento)>(dlsym(handle, "executa_faturamento"));
    }
};

// Names of the start-up objects of the library alive under the application, in order.
std::vector<std::string> objetosIniciais();
