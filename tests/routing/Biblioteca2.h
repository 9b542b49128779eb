#pragma once
// A test host: loads the real libBrenvo_2.so once per process, sharing the platform layer
// with it (its windows, connection and clock are the test's).
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <stdexcept>

struct Biblioteca2 {
    void* handle = nullptr;
    void (*DBSync)(void*, void*, void*) = nullptr;
    void (*LibExit)() = nullptr;
    void (*Ex_F_IntegracaoPedidosRoteirizacao)(void*, unsigned) = nullptr;

    static Biblioteca2& get() {
        static Biblioteca2 b;
        return b;
    }

private:
    Biblioteca2() {
        handle = dlopen(BRENVO_2_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
        if (!handle) throw std::runtime_error(dlerror());
        DBSync = reinterpret_cast<decltype(DBSync)>(dlsym(handle, "DBSync"));
        LibExit = reinterpret_cast<decltype(LibExit)>(dlsym(handle, "LibExit"));
        Ex_F_IntegracaoPedidosRoteirizacao = reinterpret_cast<decltype(Ex_F_IntegracaoPedidosRoteirizacao)>(
            dlsym(handle, "Ex_F_IntegracaoPedidosRoteirizacao"));
    }
};
