#!/usr/bin/env perl
# Decides whether the saved settings found after a kill are a state the same run without the kill
# passed through, and when they are not, which action of the script was torn.
#
#   saved-states.pl WATCH SCRIPT FOUND [KILLED]
#
# WATCH: the reference run's output under `prefs watch` (lines {"frame":F,"line":L,"prefs":{...}}).
# SCRIPT: that run's script; an action's name is the comment at the end of its line.
# FOUND: the `prefs` line read from the store after the kill.
# KILLED: the killed run's own output under `prefs watch`: the states it printed before it died
# tell which change the kill came in (two changes may both explain a state).
# Prints "state N" (the index of the state found) and exits 0, or prints
# "torn: ACTION (SCRIPT:LINE, frame F): saved KEY A->B, ...; not saved KEY A->B, ..." and exits 1.
# Numbers and strings are compared as `prefs` prints them, so the check is exact.
use strict;
use warnings;

my ($watch, $script, $found, $killed) = @ARGV;
die "usage: $0 WATCH SCRIPT FOUND [KILLED]\n" unless defined $found;

# {"key":{"type":"int","value":1},...} -> { key => "int 1" }
sub parse {
    my ($text) = @_;
    my %state;
    while ($text =~ /"((?:[^"\\]|\\.)*)":\{"type":"(\w+)","value":("(?:[^"\\]|\\.)*"|[^,}]*)\}/g) {
        $state{$1} = "$2 $3";
    }
    return \%state;
}
sub canonical {
    my ($state) = @_;
    return join("\n", map { "$_=$state->{$_}" } sort keys %$state);
}
sub slurp {
    my ($file) = @_;
    open(my $in, '<', $file) or die "cannot read $file: $!\n";
    local $/;
    my $text = <$in>;
    return $text;
}

my @states;  # { frame, line, state }
for my $line (split /\n/, slurp($watch)) {
    next unless $line =~ /^\{"frame":(\d+),"line":(\d+),"prefs":(.*)\}$/;
    push @states, { frame => $1, line => $2, state => parse($3) };
}
die "no states in $watch (was the reference run made with prefs watch?)\n" unless @states;
my @script = split /\n/, slurp($script);
(my $found_text = slurp($found)) =~ s/\s+$//;
my $now = parse($found_text);
my $key = canonical($now);

for my $i (0 .. $#states) {
    if (canonical($states[$i]{state}) eq $key) {
        print "state $i\n";
        exit 0;
    }
}

# The action torn: the change whose keys the found state holds partly old, partly new; the one
# after the last state the killed run printed, when that is known, else the first that fits.
sub value { my ($state, $k) = @_; return exists $state->{$k} ? $state->{$k} =~ s/^\w+ //r : "(none)"; }
my @candidates = (1 .. $#states);
if (defined $killed) {
    my $seen = () = slurp($killed) =~ /^\{"frame":/mg;
    unshift @candidates, $seen if $seen >= 1 && $seen <= $#states;
}
for my $i (@candidates) {
    my ($before, $after) = ($states[$i - 1]{state}, $states[$i]{state});
    my %keys = map { $_ => 1 } (keys %$before, keys %$after, keys %$now);
    my (@saved, @missed);
    my $fits = 1;
    for my $k (sort keys %keys) {
        my ($b, $a, $n) = (value($before, $k), value($after, $k), value($now, $k));
        if ($n ne $b && $n ne $a) { $fits = 0; last; }
        next if $b eq $a;
        push @{ $n eq $a ? \@saved : \@missed }, "$k $b->$a";
    }
    next unless $fits && @saved && @missed;
    my $number = $states[$i]{line};
    my $text = $script[$number - 1] // '';
    my $action = $text =~ /\s#\s*(.*?)\s*$/ ? $1 : ($text =~ s/^\s+|\s+$//gr);
    (my $name = $script) =~ s{.*/}{};
    print "torn: $action ($name:$number, frame $states[$i]{frame}): saved ", join(', ', @saved),
          "; not saved ", join(', ', @missed), "\n";
    exit 1;
}
print "torn: a state the run never passed through, and not between two of its states: $found_text\n";
exit 1;
