// Where the Bessel functions' expansions about their zeros lie: the
// pieces of special_tables.h for each function and the one holding an
// argument.
#ifndef LIBC_MATH_SPECIAL_PIECES_H
#define LIBC_MATH_SPECIAL_PIECES_H

#include "libc/math/special_tables.h"

namespace libc::fp {

using tables::bessel_piece;

struct piece_table {
    const bessel_piece *pieces;
    int count;
};

// The pieces of J0, J1 (j), Y0, Y1 about their zeros.
inline piece_table pieces_of(bool y, int order)
{
    if (y)
        return order == 0 ? piece_table{tables::y0_pieces, sizeof tables::y0_pieces / sizeof tables::y0_pieces[0]}
                          : piece_table{tables::y1_pieces, sizeof tables::y1_pieces / sizeof tables::y1_pieces[0]};
    return order == 0 ? piece_table{tables::j0_pieces, sizeof tables::j0_pieces / sizeof tables::j0_pieces[0]}
                      : piece_table{tables::j1_pieces, sizeof tables::j1_pieces / sizeof tables::j1_pieces[0]};
}

// The piece holding a (a >= 0), or null.
inline const bessel_piece *piece_at(piece_table t, double a)
{
    if (a < t.pieces[0].lo || a >= t.pieces[t.count - 1].hi)
        return nullptr;
    // the zeros lie about pi apart: start from that guess
    int i = static_cast<int>((a - t.pieces[0].lo) * 0.3183098861837907);
    if (i >= t.count)
        i = t.count - 1;
    while (i > 0 && a < t.pieces[i].lo)
        --i;
    while (i + 1 < t.count && a >= t.pieces[i].hi)
        ++i;
    return a >= t.pieces[i].lo && a < t.pieces[i].hi ? &t.pieces[i] : nullptr;
}

// The end of the pieces: Hankel's expansion from there on.
inline double hankel_start(bool y, int order)
{
    piece_table t = pieces_of(y, order);
    return t.pieces[t.count - 1].hi;
}

}  // namespace libc::fp

#endif
