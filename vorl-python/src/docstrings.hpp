#pragma once
// Docstrings of the twelve transform functions: signature head, "--", then
// numpydoc text.
namespace vorl::py {
extern const char LWT_DOC[], ILWT_DOC[], LWT_ADJ_DOC[], ILWT_ADJ_DOC[];
extern const char DWT_DOC[], IDWT_DOC[], DWT_ADJ_DOC[], IDWT_ADJ_DOC[];
extern const char DWT_PER_DOC[], IDWT_PER_DOC[], DWT_PER_ADJ_DOC[], IDWT_PER_ADJ_DOC[];
}  // namespace vorl::py
