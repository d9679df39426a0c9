#!/usr/bin/env perl
# Checks that a PNG shows a picture:  png-check.pl FILE WxH [min-colours=N] [X,Y=#RRGGBB~TOL ...]
#   WxH              the picture's size
#   min-colours=N    at least N distinct colours (a blank or single-colour frame has one or two)
#   X,Y=#RRGGBB~TOL  the pixel at X,Y (from the top-left) is that colour, each channel within TOL
# Reads 8-bit RGB or RGBA, non-interlaced (what the game writes). Perl and zlib only, so it runs
# wherever the build does. Exit 0 when every check holds, 1 with the reasons otherwise.
use strict;
use warnings;
use Compress::Zlib;

my ($file, $size, @checks) = @ARGV;
die "usage: $0 FILE WxH [min-colours=N] [X,Y=#RRGGBB~TOL ...]\n" unless defined $size;
open my $fh, '<:raw', $file or die "png-check: cannot read $file: $!\n";
my $data = do { local $/; <$fh> };
close $fh;
substr($data, 0, 8) eq "\x89PNG\r\n\x1a\n" or die "png-check: $file is not a PNG\n";

my ($w, $h, $depth, $ctype, $interlace, $idat) = (0, 0, 0, 0, 0, '');
for (my $pos = 8; $pos + 8 <= length $data;) {
    my ($len, $type) = unpack('N a4', substr($data, $pos, 8));
    my $body = substr($data, $pos + 8, $len);
    $pos += 12 + $len;
    if ($type eq 'IHDR') { ($w, $h, $depth, $ctype, undef, undef, $interlace) = unpack('N N C C C C C', $body) }
    elsif ($type eq 'IDAT') { $idat .= $body }
    elsif ($type eq 'IEND') { last }
}
die "png-check: $file: only 8-bit RGB/RGBA without interlacing is read (depth $depth, colour type $ctype)\n"
    unless $depth == 8 && ($ctype == 2 || $ctype == 6) && !$interlace;
my $bpp = $ctype == 6 ? 4 : 3;
my $raw = uncompress($idat);
die "png-check: $file: the image data does not inflate\n" unless defined $raw;
my $stride = $w * $bpp;
die "png-check: $file: the image data is short\n" if length($raw) < $h * ($stride + 1);

# Undo the per-row filters (None, Sub, Up, Average, Paeth).
my @rows;
my @prev = (0) x $stride;
for my $y (0 .. $h - 1) {
    my $off = $y * ($stride + 1);
    my $filter = ord substr($raw, $off, 1);
    my @cur = unpack('C*', substr($raw, $off + 1, $stride));
    if ($filter == 1) {
        $cur[$_] = ($cur[$_] + $cur[$_ - $bpp]) & 255 for $bpp .. $stride - 1;
    } elsif ($filter == 2) {
        $cur[$_] = ($cur[$_] + $prev[$_]) & 255 for 0 .. $stride - 1;
    } elsif ($filter == 3) {
        for my $i (0 .. $stride - 1) {
            my $left = $i >= $bpp ? $cur[$i - $bpp] : 0;
            $cur[$i] = ($cur[$i] + (($left + $prev[$i]) >> 1)) & 255;
        }
    } elsif ($filter == 4) {
        for my $i (0 .. $stride - 1) {
            my ($a, $b, $c) = $i >= $bpp ? ($cur[$i - $bpp], $prev[$i], $prev[$i - $bpp]) : (0, $prev[$i], 0);
            my $p = $a + $b - $c;
            my ($pa, $pb, $pc) = (abs($p - $a), abs($p - $b), abs($p - $c));
            my $pred = ($pa <= $pb && $pa <= $pc) ? $a : ($pb <= $pc ? $b : $c);
            $cur[$i] = ($cur[$i] + $pred) & 255;
        }
    } elsif ($filter != 0) {
        die "png-check: $file: unknown row filter $filter in row $y\n";
    }
    push @rows, pack('C*', @cur);
    @prev = @cur;
}

my @failures;
my ($wantW, $wantH) = $size =~ /^(\d+)x(\d+)$/ or die "png-check: bad size '$size'\n";
push @failures, "the picture is ${w}x$h, not $size" if $w != $wantW || $h != $wantH;

for my $check (@checks) {
    if ($check =~ /^min-colours=(\d+)$/) {
        my %seen;
        for my $row (@rows) {
            $seen{substr($row, $_ * $bpp, 3)} = 1 for 0 .. $w - 1;
        }
        my $n = keys %seen;
        push @failures, "it has $n distinct colours, fewer than $1" if $n < $1;
    } elsif ($check =~ /^(\d+),(\d+)=#([0-9a-fA-F]{6})~(\d+)$/) {
        my ($x, $y, $hex, $tol) = ($1, $2, $3, $4);
        if ($x >= $w || $y >= $h) { push @failures, "$x,$y is outside the picture"; next }
        my @got = unpack('C3', substr($rows[$y], $x * $bpp, 3));
        my @want = map { hex } unpack('(A2)3', $hex);
        my $off = grep { abs($got[$_] - $want[$_]) > $tol } 0 .. 2;
        push @failures, sprintf("the pixel at %d,%d is #%02x%02x%02x, not #%s (within %d)", $x, $y, @got, lc $hex, $tol)
            if $off;
    } else {
        die "png-check: unknown check '$check'\n";
    }
}

if (@failures) {
    print STDERR "png-check: $file: $_\n" for @failures;
    exit 1;
}
exit 0;
