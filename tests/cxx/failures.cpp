// The ends of a C++ program that goes wrong, one per first argument:
//   exhaust      plain new[] until the arena is full
//   aligned      new of an over-aligned class until the arena is full
//   huge N       new int[N]
//   handler      as exhaust, with a new-handler that removes itself
//   pure         a call of a pure virtual function
//   deleted      the entry point of deleted virtual functions
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <new>

namespace {

void say(const char *text) { (void)write(1, text, strlen(text)); }

struct alignas(64) Block {
    unsigned char bytes[4000];
};

struct Sealed {
    virtual void open() = delete;
    virtual int size() { return 1; }
};

// Each block is kept, so the compiler cannot leave an allocation out.
void *volatile kept;

[[noreturn]] void allocate_forever(bool aligned)
{
    for (;;) {
        if (aligned)
            kept = new Block;
        else
            kept = new char[1000];
    }
}

void announce_and_give_up()
{
    say("new-handler\n");
    std::set_new_handler(nullptr);
}

}  // namespace

// While Base's constructor runs, the object is a Base, whose name() is
// pure.  The call goes through a pointer the compiler cannot see through,
// so it is a real virtual call; and the classes are visible to other files,
// so the compiler cannot tell that Derived is the only one with a name().
struct Base {
    Base()
    {
        Base *volatile self = this;
        say(self->name());
    }
    virtual ~Base() = default;
    virtual const char *name() const = 0;
};

struct Derived : Base {
    const char *name() const override { return "derived\n"; }
};

extern "C" void __cxa_deleted_virtual(void);

int main(int argc, char **argv, char **)
{
    if (argc < 2)
        return 2;
    const char *what = argv[1];
    if (strcmp(what, "exhaust") == 0)
        allocate_forever(false);
    if (strcmp(what, "aligned") == 0)
        allocate_forever(true);
    if (strcmp(what, "huge") == 0 && argc > 2) {
        kept = new int[strtoull(argv[2], nullptr, 10)];
        return 3;
    }
    if (strcmp(what, "handler") == 0) {
        std::set_new_handler(announce_and_give_up);
        allocate_forever(false);
    }
    if (strcmp(what, "pure") == 0) {
        kept = new Derived;
        return 5;
    }
    if (strcmp(what, "deleted") == 0) {
        Sealed *s = new Sealed;
        if (s->size() == 1)
            __cxa_deleted_virtual();
        return 6;
    }
    return 2;
}
