// The links of std::list: a circular, doubly linked ring through a header
// node, which is the list's end() and points at itself when it is empty.
namespace std::__detail {

// The layout the headers give a node's links.
struct _List_node_base {
    _List_node_base *_M_next;
    _List_node_base *_M_prev;

    static void swap(_List_node_base &x, _List_node_base &y) noexcept;
    void _M_transfer(_List_node_base *const first, _List_node_base *const last) noexcept;
    void _M_reverse() noexcept;
    void _M_hook(_List_node_base *const position) noexcept;
    void _M_unhook() noexcept;
};

}  // namespace std::__detail

namespace libc {

using ring_link = std::__detail::_List_node_base;

// Makes header the header of the ring that saved, a copy of another
// header's links, describes.
static void adopt_ring(ring_link &header, const ring_link &saved)
{
    if (saved._M_next == &saved) {
        header._M_next = header._M_prev = &header;
        return;
    }
    header._M_next = saved._M_next;
    header._M_prev = saved._M_prev;
    header._M_next->_M_prev = &header;
    header._M_prev->_M_next = &header;
}

}  // namespace libc

namespace std::__detail {

// Each header takes over the other's ring.
[[gnu::weak]] void _List_node_base::swap(_List_node_base &x, _List_node_base &y) noexcept
{
    _List_node_base saved_x = x, saved_y = y;
    if (saved_x._M_next == &x)
        saved_x._M_next = saved_x._M_prev = &saved_x;
    if (saved_y._M_next == &y)
        saved_y._M_next = saved_y._M_prev = &saved_y;
    libc::adopt_ring(x, saved_y);
    libc::adopt_ring(y, saved_x);
}

// Moves [first, last) to just before this node.
[[gnu::weak]] void _List_node_base::_M_transfer(_List_node_base *const first,
                                                _List_node_base *const last) noexcept
{
    if (this == last || first == last)
        return;
    _List_node_base *final = last->_M_prev;
    first->_M_prev->_M_next = last;
    last->_M_prev = first->_M_prev;
    _List_node_base *before = _M_prev;
    before->_M_next = first;
    first->_M_prev = before;
    final->_M_next = this;
    _M_prev = final;
}

// Reverses the ring whose header this is.
[[gnu::weak]] void _List_node_base::_M_reverse() noexcept
{
    _List_node_base *node = this;
    do {
        _List_node_base *next = node->_M_next;
        node->_M_next = node->_M_prev;
        node->_M_prev = next;
        node = next;
    } while (node != this);
}

// Links this node in just before position.
[[gnu::weak]] void _List_node_base::_M_hook(_List_node_base *const position) noexcept
{
    _M_next = position;
    _M_prev = position->_M_prev;
    position->_M_prev->_M_next = this;
    position->_M_prev = this;
}

[[gnu::weak]] void _List_node_base::_M_unhook() noexcept
{
    _M_prev->_M_next = _M_next;
    _M_next->_M_prev = _M_prev;
}

}  // namespace std::__detail
