/* Message catalogs.  The library has none: catopen fails with ENOENT, and
 * catgets gives back the default text it is handed. */
#ifndef _NL_TYPES_H
#define _NL_TYPES_H

#ifdef __cplusplus
extern "C" {
#endif

#define NL_SETD 1
#define NL_CAT_LOCALE 1

typedef void *nl_catd;
#ifndef __DEFINED_nl_item
#define __DEFINED_nl_item
typedef int nl_item;
#endif

nl_catd catopen(const char *name, int flag);
char *catgets(nl_catd catalog, int set, int number, const char *text);
int catclose(nl_catd catalog);

#ifdef __cplusplus
}
#endif

#endif
