/*
 * Reads and builds ZIP archives wholly in memory through libzip, which sees the bytes as a buffer
 * source in place of a file. lerZip opens such a source and takes each entry out with leEntrada;
 * gravarZip adds the entries, closes the archive so that libzip writes it, and reads the result
 * back from the source. The handles sit in unique_ptrs, and release() marks the points where
 * libzip has taken one over or freed it.
 */
#include "platform/files/Zip.h"

#include <zip.h>

#include <memory>

#include "platform/files/Errors.h"
#include "platform/rtl/DateTime.h"

namespace files {
namespace {

// Discards instead of closing: an archive dropped on an error path must not be written out.
struct Descarta {
    void operator()(zip_t* z) const { zip_discard(z); }
};
struct LiberaFonte {
    void operator()(zip_source_t* s) const { zip_source_free(s); }
};
struct FechaEntrada {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};

// The clock's local time in the archive's own fields (two-second steps, from 1980 on).
void horaDos(zip_uint16_t& hora, zip_uint16_t& data) {
    int y, mo, d, h, mi, s, ms;
    const rtl::DateTime agora = rtl::now();
    agora.decodeDate(y, mo, d);
    agora.decodeTime(h, mi, s, ms);
    if (y < 1980) y = 1980, mo = 1, d = 1, h = mi = s = 0;
    // The seven bits of the year reach 1980 + 127 = 2107.
    if (y > 2107) y = 2107;
    // 14:30:20 packs as 14<<11 | 30<<5 | 10 = 29642, and 2024-03-15 as 44<<9 | 3<<5 | 15 = 22639.
    hora = zip_uint16_t(h << 11 | mi << 5 | s / 2);
    data = zip_uint16_t((y - 1980) << 9 | mo << 5 | d);
}

// Unpacks one entry in 64 KB blocks until a read gives 0. The index chooses the entry and nome
// serves only the messages, so entries with the same name are still read apart.
std::string leEntrada(zip_t* z, zip_uint64_t i, const std::string& nome) {
    std::unique_ptr<zip_file_t, FechaEntrada> f(zip_fopen_index(z, i, 0));
    if (!f) {
        int codigo = zip_error_code_zip(zip_get_error(z));
        if (codigo == ZIP_ER_NOPASSWD || codigo == ZIP_ER_ENCRNOTSUPP) throw FileError("Arquivo ZIP criptografado");
        if (codigo == ZIP_ER_COMPNOTSUPP) throw FileError("Arquivo ZIP com compressão não suportada: " + nome);
        throw FileError("Arquivo ZIP corrompido: " + nome);
    }
    std::string dados;
    char bloco[65536];
    for (;;) {
        zip_int64_t n = zip_fread(f.get(), bloco, sizeof bloco);
        if (n < 0) throw FileError("Arquivo ZIP corrompido: " + nome);
        if (n == 0) break;
        dados.append(bloco, size_t(n));
    }
    // release() comes first, as the deleter would otherwise close the handle a second time; the
    // close itself can still report an error.
    if (zip_fclose(f.release()) != 0) throw FileError("Arquivo ZIP corrompido: " + nome);
    return dados;
}

} // namespace

std::vector<EntradaZip> lerZip(const std::string& a) {
    zip_error_t erro;
    zip_error_init(&erro);
    // The 0 leaves ownership of the buffer with the caller: libzip reads from a without copying
    // it, so a must outlive z.
    std::unique_ptr<zip_source_t, LiberaFonte> fonte(zip_source_buffer_create(a.data(), a.size(), 0, &erro));
    if (!fonte) {
        zip_error_fini(&erro);
        throw FileError("Arquivo ZIP inválido");
    }
    std::unique_ptr<zip_t, Descarta> z(zip_open_from_source(fonte.get(), ZIP_RDONLY, &erro));
    // Taken before zip_error_fini, since the choice of message below still needs the code.
    const int codigo = zip_error_code_zip(&erro);
    zip_error_fini(&erro);
    if (!z) throw FileError(codigo == ZIP_ER_NOZIP ? "Arquivo ZIP inválido" : "Arquivo ZIP corrompido");
    fonte.release();   // the archive owns it now

    std::vector<EntradaZip> entradas;
    const zip_int64_t total = zip_get_num_entries(z.get(), 0);
    for (zip_int64_t i = 0; i < total; ++i) {
        // Names as written where flagged UTF-8 (or plainly UTF-8), else from the old DOS code page.
        const char* nome = zip_get_name(z.get(), zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        if (!nome) throw FileError("Arquivo ZIP corrompido");
        EntradaZip e;
        e.nome = nome;
        e.dados = leEntrada(z.get(), zip_uint64_t(i), e.nome);
        entradas.push_back(std::move(e));
    }
    return entradas;
}

std::string gravarZip(const std::vector<EntradaZip>& entradas) {
    zip_error_t erro;
    zip_error_init(&erro);
    std::unique_ptr<zip_source_t, LiberaFonte> destino(zip_source_buffer_create(nullptr, 0, 0, &erro));
    if (!destino) {
        zip_error_fini(&erro);
        throw FileError("Arquivo ZIP: falha na gravação");
    }
    zip_source_keep(destino.get());   // the bytes are read back after the archive is closed
    std::unique_ptr<zip_t, Descarta> z(zip_open_from_source(destino.get(), ZIP_TRUNCATE, &erro));
    zip_error_fini(&erro);
    if (!z) throw FileError("Arquivo ZIP: falha na gravação");

    zip_uint16_t hora, data;
    horaDos(hora, data);
    for (const auto& e : entradas) {
        // The data is not copied: libzip reads and compresses it during zip_close, so entradas
        // must stay unchanged until then.
        zip_source_t* s = zip_source_buffer(z.get(), e.dados.data(), e.dados.size(), 0);
        if (!s) throw FileError("Arquivo ZIP: falha na gravação");
        // Without the overwrite flag a repeated name fails with ZIP_ER_EXISTS. On success the
        // archive owns s; on failure it still belongs to this function, hence the free.
        zip_int64_t i = zip_file_add(z.get(), e.nome.c_str(), s, ZIP_FL_ENC_UTF_8);
        if (i < 0) {
            zip_source_free(s);
            throw FileError(zip_error_code_zip(zip_get_error(z.get())) == ZIP_ER_EXISTS
                                ? "Arquivo ZIP: nome repetido: " + e.nome
                                : "Arquivo ZIP: falha na gravação: " + e.nome);
        }
        const zip_uint64_t n = zip_uint64_t(i);
        // The Unix mode belongs in the upper 16 bits of the attributes, hence the shift.
        if (zip_set_file_compression(z.get(), n, e.nome == "mimetype" ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0) != 0 ||
            zip_file_set_dostime(z.get(), n, hora, data, 0) != 0 ||
            // a regular file its owner writes and everyone reads, as unzip then makes it
            zip_file_set_external_attributes(z.get(), n, 0, ZIP_OPSYS_UNIX, (0100644u) << 16) != 0)
            throw FileError("Arquivo ZIP: falha na gravação: " + e.nome);
    }
    // The archive is compressed and written here. A successful close frees z, so the pointer is
    // released after it; a failed one leaves z for Descarta to discard.
    if (zip_close(z.get()) != 0) throw FileError("Arquivo ZIP: falha na gravação");
    z.release();

    // destino is still valid through the reference kept above, and now holds the finished archive.
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_source_stat(destino.get(), &st) != 0 || zip_source_open(destino.get()) != 0)
        throw FileError("Arquivo ZIP: falha na gravação");
    std::string saida(size_t(st.size), '\0');
    zip_int64_t lidos = zip_source_read(destino.get(), saida.data(), st.size);
    zip_source_close(destino.get());
    if (lidos < 0 || zip_uint64_t(lidos) != st.size) throw FileError("Arquivo ZIP: falha na gravação");
    return saida;
}

} // namespace files
