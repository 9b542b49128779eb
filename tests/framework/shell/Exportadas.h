#pragma once
// What the tests of both libraries read of a loaded library: the functions its file
// exports and the start-up objects alive under the application.
#include <elf.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/ui/Form.h"

// Defined, global functions in the dynamic symbol table of an ELF file.
inline std::vector<std::string> funcoesExportadas(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string b(std::filesystem::file_size(path), '\0');
    in.read(b.data(), std::streamsize(b.size()));
    auto* eh = reinterpret_cast<const Elf64_Ehdr*>(b.data());
    auto* sh = reinterpret_cast<const Elf64_Shdr*>(b.data() + eh->e_shoff);
    std::vector<std::string> r;
    for (int i = 0; i < eh->e_shnum; ++i) {
        if (sh[i].sh_type != SHT_DYNSYM) continue;
        const char* str = b.data() + sh[sh[i].sh_link].sh_offset;
        auto* sym = reinterpret_cast<const Elf64_Sym*>(b.data() + sh[i].sh_offset);
        for (size_t k = 0; k < sh[i].sh_size / sizeof(Elf64_Sym); ++k) {
            int bind = ELF64_ST_BIND(sym[k].st_info);
            if (sym[k].st_shndx == SHN_UNDEF || ELF64_ST_TYPE(sym[k].st_info) != STT_FUNC) continue;
            if (bind != STB_GLOBAL && bind != STB_WEAK) continue;
            r.push_back(str + sym[k].st_name);
        }
    }
    return r;
}

// Class names of the library's start-up objects alive under the application, in order.
inline std::vector<std::string> objetosIniciaisVivos() {
    std::vector<std::string> r;
    for (ui::Component* c : ui::application()->components()) {
        std::string n = c->className();
        if (n == "TF_Erro" || n == "TDataModule_Library" || n.rfind("TF_PesquisaGlobal", 0) == 0) r.push_back(n);
    }
    return r;
}
