# murvane_add_resources(<target> [RCDATA <name> <file>] [BITMAP <name> <file>] [ICON <name> <file>] ...)
# Embeds files into an executable as resources that module 0 finds at run time.
function(murvane_add_resources target)
endfunction()
