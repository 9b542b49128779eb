#pragma once
// The dispatch weight files of the weighing station ("<order>.EXP", one weighed box a line),
// read apart from the load-list window that imports them.
#include <functional>
#include <string>

#include "billing/RegrasDetalheRomaneio.h"

namespace billing {

// Reads the file's text line by line (LF or CR LF; a line of blanks is skipped but counted)
// and hands each box with its 1-based line number to `caixa`, in file order, before the next
// line is read. A line that cannot be read raises rtl::Exception naming the file, the line
// and the field; what `caixa` raises goes through.
void LeArquivoExpedicao(const std::string& texto, const std::string& arquivo,
                        const std::function<void(CaixaExpedicao&& caixa, int linha)>& caixa);

} // namespace billing
