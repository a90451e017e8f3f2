#ifndef _SEARCH_H
#define _SEARCH_H

#include <features.h>
#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- search tables ----
 * Tree nodes and the hash table come from malloc.  Since free does
 * nothing, tdelete and tdestroy keep their nodes for later tsearch calls,
 * and hdestroy keeps the table for a later hcreate of no greater size. */

typedef struct entry {
    char *key;
    void *data;
} ENTRY;

typedef enum { FIND, ENTER } ACTION;
typedef enum { preorder, postorder, endorder, leaf } VISIT;

/* One table at a time: hcreate fails while one exists. */
int hcreate(size_t nel);
void hdestroy(void);
ENTRY *hsearch(ENTRY item, ACTION action);

void insque(void *element, void *pred);
void remque(void *element);

void *lfind(const void *key, const void *base, size_t *nelp, size_t width,
            int (*compar)(const void *, const void *));
void *lsearch(const void *key, void *base, size_t *nelp, size_t width,
              int (*compar)(const void *, const void *));

/* A balanced (AVL) tree: every operation takes O(log n) comparisons. */
void *tsearch(const void *key, void **rootp, int (*compar)(const void *, const void *));
void *tfind(const void *key, void *const *rootp, int (*compar)(const void *, const void *));
void *tdelete(const void *key, void **rootp, int (*compar)(const void *, const void *));
void twalk(const void *root, void (*action)(const void *node, VISIT visit, int depth));
#if __OSLIBC_GNU
void tdestroy(void *root, void (*free_node)(void *key));
#endif

#ifdef __cplusplus
}
#endif

#endif
