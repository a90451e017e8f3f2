// A C++ program for the OS: a class hierarchy with virtual functions and
// virtual destructors, objects from new and delete.
#include <stdio.h>

namespace {

int destroyed = 0;

struct shape {
    virtual ~shape() { ++destroyed; }
    virtual long area() const = 0;
};

struct square : shape {
    explicit square(long side) : side(side) {}
    long area() const override { return side * side; }
    long side;
};

struct rectangle : shape {
    rectangle(long w, long h) : w(w), h(h) {}
    long area() const override { return w * h; }
    long w, h;
};

}  // namespace

int main()
{
    shape *shapes[] = {new square(3), new rectangle(2, 5)};
    long total = 0;
    for (shape *s : shapes)
        total += s->area();
    for (shape *s : shapes)
        delete s;
    int *numbers = new int[4]{1, 2, 3, 4};
    total += numbers[3];
    delete[] numbers;
    printf("shapes: total area %ld, %d destroyed\n", total, destroyed);
    return total == 23 && destroyed == 2 ? 0 : 1;
}
